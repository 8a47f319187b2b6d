// The program's command line: it computes the climate of the working
// folder and takes no arguments but --help and --version, which print to
// standard output (the only output there) and end the program.
#ifndef VARNO_SHELL_ARGUMENTS_H_
#define VARNO_SHELL_ARGUMENTS_H_

#include <cstdio>
#include <optional>

namespace varno {

inline constexpr int kUsageExitCode = 2;

// What the program does with `argc` and `argv`: nothing (std::nullopt, go
// on) when there are no arguments; after "--help" or "--version" alone, the
// usage or the version on `out` and 0; after anything else, a line on `err`
// that says varno reads "Inputm.txt" in the working folder and points at
// varno-import, and kUsageExitCode. Nothing is read or written but those
// lines.
std::optional<int> HandleArguments(int argc, const char* const* argv, std::FILE* out,
                                   std::FILE* err);

}  // namespace varno

#endif  // VARNO_SHELL_ARGUMENTS_H_
