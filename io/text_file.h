// The file layer: opening, reading, writing and closing the two text files
// with the sharing rules the program promises, and every failure turned into
// an EInOutError carrying the runtime's error code.
#ifndef VARNO_IO_TEXT_FILE_H_
#define VARNO_IO_TEXT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <optional>

#include "io/file_errors.h"
#include "io/file_identity.h"

namespace varno {

// Maps an errno value to the runtime's error code (io/file_errors.h): ENOENT
// kFileNotFound, ENOTDIR kPathNotFound, EMFILE/ENFILE kTooManyOpenFiles,
// EACCES/EPERM/EROFS/EISDIR kAccessDenied, EWOULDBLOCK kSharingViolation,
// ENOSPC/EDQUOT kNoSpaceOnDisk; any other errno is passed on as it is.
int ErrorCodeFromErrno(int err);

// The failure for an errno: the mapped code with its text; an errno passed
// on as it is always reads "I/O error <errno>", even where its number is
// one of the runtime's own codes (EIO is 5, not "File access denied").
EInOutError ErrnoError(int err);

// A file opened for reading, holding a shared advisory lock so that a writer
// holding an exclusive lock refuses us (and we refuse it).
class InputFile {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();  // closes silently if still open

  // Opens an existing regular file; a directory counts as access denied.
  void Open(const char* name);
  // Reads up to `size` bytes; returns 0 only at the end of the file.
  std::size_t Read(char* buffer, std::size_t size);
  // The size of a regular file when it was opened (0 for other kinds).
  std::size_t SizeAtOpen() const { return size_at_open_; }
  // A regular file's identity when it was opened (nothing for other kinds).
  const std::optional<FileIdentity>& IdentityAtOpen() const { return identity_at_open_; }
  void Close();

 private:
  int fd_ = -1;
  std::size_t size_at_open_ = 0;
  std::optional<FileIdentity> identity_at_open_;
};

// A file created or cut to length 0 for writing, holding an exclusive
// advisory lock taken before anything is cut. An existing file without any
// write permission bit is refused with code 5 even for root.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // closes silently if still open

  void Create(const char* name);
  // Writes all `size` bytes or raises; what reached the file stays there.
  void Write(const char* data, std::size_t size);
  void Close();
  // Gives up the descriptor without closing it: after a failed write the
  // file stays open (and locked) until the process ends.
  void Abandon() { fd_ = -1; }

 private:
  static constexpr std::uint64_t kWritebackStep = 64u << 20;
  int fd_ = -1;
  std::uint64_t written_ = 0;
  std::uint64_t handed_over_ = 0;
};

}  // namespace varno

#endif  // VARNO_IO_TEXT_FILE_H_
