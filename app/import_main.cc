// varno-import: imports a sensor log, a simulation table or an EPW weather
// file to the hourly record, written as Inputm.txt (shell/import_command.h).
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "shell/import_command.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string out;
  std::string err;
  // Written with the separator varno will read: the locale's, as varno takes it.
  const int code = varno::RunImportCommand(args, varno::LocaleDecimal(), out, err);
  std::fwrite(err.data(), 1, err.size(), stderr);
  std::fwrite(out.data(), 1, out.size(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "varno-import: standard output: %s\n", std::strerror(errno));
    return varno::kImportFailureExitCode;
  }
  return code;
}
