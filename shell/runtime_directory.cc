#include "shell/runtime_directory.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include <pwd.h>

namespace varno {

std::string FallbackRuntimeDirectory() {
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp";
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (dir == "/") dir.clear();
  const uid_t uid = ::geteuid();
  std::string user = std::to_string(uid);
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr) {
    user = found->pw_name;
  }
  return dir + "/runtime-" + user;
}

void NameRuntimeDirectory() {
  const char* set = std::getenv("XDG_RUNTIME_DIR");
  if (set != nullptr && set[0] != '\0') return;
  // The folder the toolkit would fall back to, named beforehand: it checks
  // and makes it as it would its own choice (owned by the user, mode 0700)
  // and still reports one it cannot use; only its note that it chose a
  // default goes. A filter on that note's words would hang on the
  // toolkit's wording and let a message through once it changed.
  ::setenv("XDG_RUNTIME_DIR", FallbackRuntimeDirectory().c_str(), 1);
}

}  // namespace varno
