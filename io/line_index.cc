#include "io/line_index.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace varno {

namespace {

constexpr char kEndOfData = 0x1A;
constexpr std::size_t kBlock = std::size_t{1} << 16;

bool IdentityOf(int fd, FileIdentity& out) {
  const std::optional<FileIdentity> identity = IdentityOfOpenFile(fd);
  if (!identity) return false;
  out = *identity;
  return true;
}

// Reads up to `size` bytes at `offset`; -1 on failure, 0 at the end.
ssize_t ReadAt(int fd, char* buffer, std::size_t size, std::uint64_t offset) {
  ssize_t n;
  do {
    n = ::pread(fd, buffer, size, static_cast<off_t>(offset));
  } while (n < 0 && errno == EINTR);
  return n;
}

// The first line end (LF or 0x1A) in [p, end), or end.
const char* LineEnd(const char* p, const char* end) {
  const auto* lf =
      static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
  const char* stop = lf != nullptr ? lf : end;
  const auto* sub =
      static_cast<const char*>(std::memchr(p, kEndOfData, static_cast<std::size_t>(stop - p)));
  return sub != nullptr ? sub : stop;
}

}  // namespace

std::unique_ptr<LineIndex> LineIndex::Build(const char* path) {
  // Without blocking: "Inputm.txt" may be a pipe, whose open would wait for
  // a writer; only a regular file can be read again.
  int fd;
  do {
    fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return nullptr;
  struct stat st;
  FileIdentity identity;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !IdentityOf(fd, identity)) {
    ::close(fd);
    return nullptr;
  }
  std::unique_ptr<LineIndex> index(new LineIndex(fd, identity));
  if (!index->Scan()) return nullptr;
  return index;
}

LineIndex::~LineIndex() { ::close(fd_); }

bool LineIndex::Scan() {
  std::vector<char> buffer(kBlock);
  std::uint64_t offset = 0;
  bool line_start = true;
  for (;;) {
    const ssize_t n = ReadAt(fd_, buffer.data(), buffer.size(), offset);
    if (n < 0) return false;
    if (n == 0) return true;
    const char* const first = buffer.data();
    const char* const end = first + n;
    const char* p = first;
    while (p < end) {
      if (line_start) {
        if (*p == kEndOfData) return true;
        if (records_ % kLineIndexStride == 0) {
          starts_.push_back(offset + static_cast<std::uint64_t>(p - first));
        }
        ++records_;
        line_start = false;
      }
      p = LineEnd(p, end);
      if (p == end) break;
      ++p;
      line_start = true;
    }
    offset += static_cast<std::uint64_t>(n);
  }
}

bool LineIndex::Unchanged() const {
  FileIdentity now;
  return IdentityOf(fd_, now) && now.size == identity_.size && now.mtime_ns == identity_.mtime_ns;
}

const char* LineIndex::BytesAt(std::uint64_t offset, std::size_t& size) const {
  if (offset < block_offset_ || offset >= block_offset_ + block_size_) {
    if (!Unchanged()) return nullptr;
    block_.resize(kBlock);
    const ssize_t n = ReadAt(fd_, block_.data(), block_.size(), offset);
    if (n < 0) {
      block_size_ = 0;
      return nullptr;
    }
    block_offset_ = offset;
    block_size_ = static_cast<std::size_t>(n);
  }
  const auto skip = static_cast<std::size_t>(offset - block_offset_);
  size = block_size_ - skip;
  return block_.data() + skip;
}

std::optional<std::string> LineIndex::Line(int record, std::size_t limit) const {
  if (record < 1 || record > records_) return std::nullopt;
  // Asked for the line after the last one given, from the block that one
  // came from, the file was looked at a moment ago: records asked for in
  // order cost one look per block, not one per line.
  const bool continues = record == next_record_ && next_start_ >= block_offset_ &&
                         next_start_ < block_offset_ + block_size_;
  if (!continues && !Unchanged()) return std::nullopt;
  const auto r = static_cast<std::size_t>(record - 1);
  const auto indexed = static_cast<int>(r / kLineIndexStride * kLineIndexStride) + 1;
  int at = indexed;
  std::uint64_t offset = starts_[r / kLineIndexStride];
  if (next_record_ > indexed && next_record_ <= record) {
    at = next_record_;
    offset = next_start_;
  }
  // Past the lines before the record.
  while (at < record) {
    std::size_t size;
    const char* p = BytesAt(offset, size);
    if (p == nullptr || size == 0) return std::nullopt;
    const char* const stop = LineEnd(p, p + size);
    offset += static_cast<std::uint64_t>(stop - p);
    if (stop < p + size) {
      ++offset;
      ++at;
    }
  }
  // The record's own text, up to its line end or the limit.
  std::string text;
  for (;;) {
    std::size_t size;
    const char* p = BytesAt(offset, size);
    if (p == nullptr) return std::nullopt;
    const char* const stop = LineEnd(p, p + size);
    for (const char* q = p; q < stop && text.size() < limit; ++q) {
      if (*q != '\r') text.push_back(*q);
    }
    offset += static_cast<std::uint64_t>(stop - p);
    if (size == 0 || stop < p + size) {
      if (stop < p + size) ++offset;
      next_record_ = record + 1;
      next_start_ = offset;
      return text;
    }
  }
}

}  // namespace varno
