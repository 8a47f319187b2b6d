/*
 * Decides from the command line whether the program runs at all. No arguments lets it go on.
 * --help or --version alone prints one text to `out` and ends with 0. Anything else prints one
 * line to `err` and ends with kUsageExitCode.
 */
#include "shell/arguments.h"

#include <string_view>

namespace varno {

namespace {

constexpr std::string_view kUsage =
    "Usage: varno\n"
    "       varno --help | --version\n"
    "\n"
    "Predicts mould growth on a building surface from the hourly climate in\n"
    "Inputm.txt in the working folder: shows the mould index of six exposure\n"
    "classes in a chart window (with a display) and writes it to Outputm.txt.\n"
    "To compute another climate file, prepare it with varno-import.\n"
    "\n"
    "  --help     print this text and exit\n"
    "  --version  print the version and exit\n";

void Put(std::string_view text, std::FILE* to) {
  std::fwrite(text.data(), 1, text.size(), to);
  std::fflush(to);
}

}  // namespace

std::optional<int> HandleArguments(int argc, const char* const* argv, std::FILE* out,
                                   std::FILE* err) {
  if (argc <= 1) return std::nullopt;
  // A null argv[1] reads as an empty argument, which matches neither option and so ends with the
  // usage exit code.
  const std::string_view first = argv[1] != nullptr ? argv[1] : "";
  if (argc == 2 && first == "--help") {
    Put(kUsage, out);
    return 0;
  }
  if (argc == 2 && first == "--version") {
    Put("varno " VARNO_VERSION "\n", out);
    return 0;
  }
  Put("varno: no arguments are taken: varno reads Inputm.txt in the working folder; "
      "to compute another climate file, prepare it with varno-import "
      "(varno --help tells more)\n",
      err);
  return kUsageExitCode;
}

}  // namespace varno
