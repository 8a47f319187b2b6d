// Finding an hour's line of the climate file again after the run: a sparse
// index holding the start of every kLineIndexStride-th record, built in one
// pass over the file, and a lookup that reads forward from the nearest
// indexed record. Lines are cut as the climate reader cuts them: LF ends a
// line, 0x1A ends one too and, at the start of a line, ends the data; CR
// bytes are no part of a line's text; the last line needs no line end.
#ifndef VARNO_IO_LINE_INDEX_H_
#define VARNO_IO_LINE_INDEX_H_

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "io/file_identity.h"

namespace varno {

inline constexpr int kLineIndexStride = 256;

class LineIndex {
 public:
  // Opens `path` and indexes it in one pass; null when it cannot be opened
  // or read, or is no regular file (a pipe is not waited for). The file
  // stays open for the lookups.
  static std::unique_ptr<LineIndex> Build(const char* path);
  ~LineIndex();
  LineIndex(const LineIndex&) = delete;
  LineIndex& operator=(const LineIndex&) = delete;

  // The records found, as the reader counts them.
  int Records() const { return records_; }
  // The file as it was indexed.
  const FileIdentity& Identity() const { return identity_; }

  // The text of record `record` (from 1), CRs left out, cut after `limit`
  // bytes. Nothing when the record does not exist, the file cannot be read,
  // or the open file is no longer what was indexed (its size or time of
  // change differ; looked at on every call but one that asks for the line
  // after the last one given, which is looked at with each block read).
  // Reads from the nearest indexed record on, at most kLineIndexStride
  // lines, or from the line after the one asked for last: asking for
  // records in order reads the file once.
  std::optional<std::string> Line(int record, std::size_t limit) const;

 private:
  LineIndex(int fd, const FileIdentity& identity) : fd_(fd), identity_(identity) {}
  bool Scan();
  // Whether the open file still is what was indexed (size, time of change).
  bool Unchanged() const;
  // The bytes from `offset` on, from the block read last when it holds
  // them; empty at the end of the file, null on failure or once the file
  // changed.
  const char* BytesAt(std::uint64_t offset, std::size_t& size) const;

  int fd_;
  FileIdentity identity_;
  int records_ = 0;
  std::vector<std::uint64_t> starts_;  // of records 1, 1 + stride, ...
  // The line after the one asked for last: its record and where it starts.
  mutable int next_record_ = 0;
  mutable std::uint64_t next_start_ = 0;
  mutable std::vector<char> block_;
  mutable std::uint64_t block_offset_ = 0;
  mutable std::size_t block_size_ = 0;
};

}  // namespace varno

#endif  // VARNO_IO_LINE_INDEX_H_
