// Helpers shared by the tests: temporary folders, files, and runs of the
// built program.
#ifndef VARNO_TESTS_TESTING_TEST_SUPPORT_H_
#define VARNO_TESTS_TESTING_TEST_SUPPORT_H_

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace varno::testing {

// A fresh folder, removed at the end. kOwner: under the build tree.
// kEveryUser: under /tmp, mode 0755, so that another user can reach it
// (RunVarno's as_user) even when the build tree lies in a private folder
// (a mktemp -d folder, root's home).
class TempDir {
 public:
  enum class Reach { kOwner, kEveryUser };

  TempDir() : TempDir(Reach::kOwner) {}
  explicit TempDir(Reach reach);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Makes a folder the working directory for as long as it lives.
class ScopedWorkingDirectory {
 public:
  explicit ScopedWorkingDirectory(const std::string& path);
  ~ScopedWorkingDirectory();

 private:
  std::string previous_;
};

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

struct RunResult {
  int exit_code = -1;  // or 128 + signal number
  std::string out;
  std::string err;
};

// Runs the built varno in `dir` with a clean environment (no display, LANG
// unset) plus `env`; an entry whose value is empty is left unset.
// With `as_user` set (a root test), the program runs under that user and
// group id without supplementary groups, from a copy of the binary in a
// TempDir(kEveryUser); `dir` must be one that user can reach too (else it
// throws std::invalid_argument). `args` follow the program's name.
RunResult RunVarno(const std::string& dir, const std::map<std::string, std::string>& env = {},
                   std::optional<unsigned> as_user = std::nullopt,
                   const std::vector<std::string>& args = {});

// Replaces this process (a child of the test) by the built program at
// `program`, with `envp`, and no arguments but its name and `args`. In a
// cross build the program runs under the build's emulator (qemu-user),
// which a process of the target's kind cannot start by itself. Returns only
// if exec fails.
void ExecProgram(const std::string& program, char* const* envp,
                 const std::vector<std::string>& args = {});

// The cause that a start-up failure of the program reports: exit code 217,
// standard error "Runtime error 217 at XXXXXXXX" and then the cause, nothing
// on standard output. Anything else gives a description that no cause reads
// ("not a start-up failure: ...").
std::string StartupFailureCause(const RunResult& run);

// Runs a shell command; returns its exit status.
int Shell(const std::string& command);

// A locale with a comma as decimal separator, built with localedef into a
// folder of its own: the LOCPATH and LC_ALL values to run under it, or
// nothing when the machine cannot build one.
std::optional<std::map<std::string, std::string>> CommaLocaleEnvironment();

}  // namespace varno::testing

#endif  // VARNO_TESTS_TESTING_TEST_SUPPORT_H_
