// What tells one state of a file from another without reading it: its
// device and inode, its size and its time of change.
#ifndef VARNO_IO_FILE_IDENTITY_H_
#define VARNO_IO_FILE_IDENTITY_H_

#include <sys/types.h>

#include <cstdint>
#include <optional>

namespace varno {

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  std::int64_t size = 0;
  std::int64_t mtime_ns = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the open file `fd`; nothing when it cannot be had.
std::optional<FileIdentity> IdentityOfOpenFile(int fd);

}  // namespace varno

#endif  // VARNO_IO_FILE_IDENTITY_H_
