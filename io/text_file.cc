#include "io/text_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "io/file_errors.h"

namespace varno {

int ErrorCodeFromErrno(int err) {
  switch (err) {
    case ENOENT:
      return in_out_code::kFileNotFound;
    case ENOTDIR:
      return in_out_code::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return in_out_code::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return in_out_code::kAccessDenied;
    case EWOULDBLOCK:
      return in_out_code::kSharingViolation;
    case ENOSPC:
#if defined(EDQUOT) && EDQUOT != ENOSPC
    case EDQUOT:
#endif
      return in_out_code::kNoSpaceOnDisk;
    default:
      return err;
  }
}

EInOutError ErrnoError(int err) {
  const int code = ErrorCodeFromErrno(err);
  // An errno passed on as it is may equal one of the runtime's own codes
  // (EIO is 5): its text is then the plain "I/O error <code>".
  if (code == err && err != ENOENT) {
    return EInOutError(code, "I/O error " + std::to_string(code));
  }
  return EInOutError(code);
}

namespace {

[[noreturn]] void RaiseErrno(int err) { throw ErrnoError(err); }

// A file system that offers no advisory locks (ENOLCK, or EINVAL on some
// network file systems) is used without them rather than refused.
bool LockUnsupported(int err) { return err == ENOLCK || err == EINVAL; }

int OpenRetrying(const char* name, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(name, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int LockRetrying(int fd, int operation) {
  int rc;
  do {
    rc = ::flock(fd, operation);
  } while (rc < 0 && errno == EINTR);
  return rc;
}

// Closes fd keeping the errno of the failure that made us give it up.
void CloseKeepingErrno(int fd) {
  const int saved = errno;
  ::close(fd);
  errno = saved;
}

}  // namespace

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

void InputFile::Open(const char* name) {
  const int fd = OpenRetrying(name, O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) RaiseErrno(errno);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    CloseKeepingErrno(fd);
    RaiseErrno(errno);
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    RaiseErrno(EISDIR);
  }
  if (LockRetrying(fd, LOCK_SH | LOCK_NB) != 0 && !LockUnsupported(errno)) {
    CloseKeepingErrno(fd);
    RaiseErrno(errno);
  }
  fd_ = fd;
  size_at_open_ = S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 0;
  identity_at_open_ = S_ISREG(st.st_mode) ? IdentityOfOpenFile(fd) : std::nullopt;
}

std::size_t InputFile::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) RaiseErrno(errno);
  }
}

void InputFile::Close() {
  const int fd = fd_;
  fd_ = -1;
  if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) RaiseErrno(errno);
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

void OutputFile::Create(const char* name) {
  // No O_TRUNC: the file is cut only once the lock is ours, so a file that
  // another process holds keeps its contents.
  const int fd = OpenRetrying(name, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) RaiseErrno(errno);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    CloseKeepingErrno(fd);
    RaiseErrno(errno);
  }
  // A file nobody may write is read-only for us too, root or not.
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    ::close(fd);
    RaiseErrno(EACCES);
  }
  if (LockRetrying(fd, LOCK_EX | LOCK_NB) != 0 && !LockUnsupported(errno)) {
    CloseKeepingErrno(fd);
    RaiseErrno(errno);
  }
  if (S_ISREG(st.st_mode) && st.st_size != 0 && ::ftruncate(fd, 0) != 0) {
    CloseKeepingErrno(fd);
    RaiseErrno(errno);
  }
  fd_ = fd;
}

void OutputFile::Write(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseErrno(errno);
    }
    if (n == 0) RaiseErrno(ENOSPC);
    data += n;
    size -= static_cast<std::size_t>(n);
    written_ += static_cast<std::uint64_t>(n);
  }
  // Hand what is written to the kernel's writeback as the file grows, so
  // that a long file is not all still waiting to go out when it is closed.
  if (written_ - handed_over_ >= kWritebackStep) {
#if !defined(__EMSCRIPTEN__)  // which has no page cache to hand the bytes to
    ::sync_file_range(fd_, static_cast<off_t>(handed_over_),
                      static_cast<off_t>(written_ - handed_over_), SYNC_FILE_RANGE_WRITE);
#endif
    handed_over_ = written_;
  }
}

void OutputFile::Close() {
  const int fd = fd_;
  fd_ = -1;
  if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) RaiseErrno(errno);
}

}  // namespace varno
