// The folder for the per-user run-time files of a windowed run. The
// toolkit takes it from XDG_RUNTIME_DIR; without one it falls back to
// <TMPDIR or /tmp>/runtime-<user> by itself, but says so on standard error,
// which is the program's own reports' alone.
#ifndef VARNO_SHELL_RUNTIME_DIRECTORY_H_
#define VARNO_SHELL_RUNTIME_DIRECTORY_H_

#include <string>

namespace varno {

// The folder the toolkit falls back to: $TMPDIR (or /tmp, when unset or
// empty) without trailing slashes, then "/runtime-" and the name of the
// effective user (its number when it has no name).
std::string FallbackRuntimeDirectory();

// Sets XDG_RUNTIME_DIR to FallbackRuntimeDirectory() when it is unset or
// empty; leaves it alone otherwise. Run before the toolkit starts.
void NameRuntimeDirectory();

}  // namespace varno

#endif  // VARNO_SHELL_RUNTIME_DIRECTORY_H_
