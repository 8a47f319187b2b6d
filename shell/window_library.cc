#include "shell/window_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#ifndef VARNO_WINDOW_LIBRARY
#error "VARNO_WINDOW_LIBRARY (the window library's path from the executable's folder) not set"
#endif

namespace varno {

namespace {

// The folder of the running executable ("/usr/bin"), or empty.
std::string ExecutableFolder(std::string* error) {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) {
    *error = std::string("/proc/self/exe: ") + std::strerror(n < 0 ? errno : ENAMETOOLONG);
    return {};
  }
  path.resize(static_cast<std::size_t>(n));
  return path.substr(0, path.find_last_of('/'));
}

}  // namespace

const char* WindowLibraryRelativePath() { return VARNO_WINDOW_LIBRARY; }

WindowMain LoadWindowLibrary(std::string* error) {
  const std::string folder = ExecutableFolder(error);
  if (folder.empty() && !error->empty()) return nullptr;
  const std::string path = folder + "/" + WindowLibraryRelativePath();
  // Every symbol bound now: a library that does not fit this program is
  // reported here rather than ending the run halfway through.
  void* const library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* message = ::dlerror();
    *error = message != nullptr ? message : path + ": cannot be loaded";
    return nullptr;
  }
  void* const entry = ::dlsym(library, kWindowMainName);
  if (entry == nullptr) {
    const char* message = ::dlerror();
    *error = message != nullptr ? message : path + ": no " + kWindowMainName;
    return nullptr;
  }
  return reinterpret_cast<WindowMain>(entry);
}

}  // namespace varno
