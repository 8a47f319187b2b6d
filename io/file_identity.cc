/*
 * Fills a FileIdentity from fstat on an already open descriptor.
 */
#include "io/file_identity.h"

#include <sys/stat.h>

namespace varno {

std::optional<FileIdentity> IdentityOfOpenFile(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return std::nullopt;
  FileIdentity out;
  out.device = st.st_dev;
  out.inode = st.st_ino;
  out.size = static_cast<std::int64_t>(st.st_size);
  // Seconds and nanoseconds are joined into one nanosecond count, so two states compare with ==.
  out.mtime_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return out;
}

}  // namespace varno
