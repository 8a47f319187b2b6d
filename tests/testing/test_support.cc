/*
 * Test helpers for temporary folders, whole-file reads and writes, and fork-and-exec runs of the
 * built program. TempDir makes a folder with mkdtemp and removes it when it goes out of scope.
 * RunVarno builds a small environment and, for another user, copies the binary into a folder every
 * user can reach. It captures output through files in a second TempDir, forks, and the child
 * redirects, drops ids, changes folder and calls ExecProgram while the parent waits and reads the
 * files. CommaLocaleEnvironment builds its locale at most once per process.
 */
#include "tests/testing/test_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include <grp.h>

namespace varno::testing {

namespace fs = std::filesystem;

// kOwner folders keep the 0700 mode mkdtemp gives; kEveryUser folders under /tmp are widened to
// 0755 so other users can search them.
TempDir::TempDir(Reach reach) {
  const bool own = reach == Reach::kOwner;
  const fs::path base = own ? fs::path(VARNO_BINARY_DIR) / "test-tmp" : fs::path("/tmp");
  fs::create_directories(base);
  std::string pattern = (base / (own ? "t-XXXXXX" : "varno-test-XXXXXX")).string();
  // mkdtemp replaces the XXXXXX in place, which is why the buffer is passed and only then copied
  // into path_.
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("mkdtemp failed: " + std::string(std::strerror(errno)));
  }
  path_ = pattern;
  if (!own) fs::permissions(path_, fs::perms(0755));
}

// The chmod result is ignored, and the error_code keeps remove_all from throwing out of a
// destructor.
TempDir::~TempDir() {
  std::error_code ec;
  // Make everything removable again (tests take write bits away).
  Shell("chmod -R u+rwx '" + path_ + "' 2>/dev/null");
  fs::remove_all(path_, ec);
}

ScopedWorkingDirectory::ScopedWorkingDirectory(const std::string& path) {
  // Saved before the change; if the change throws, the object never exists and nothing is
  // restored.
  previous_ = fs::current_path().string();
  fs::current_path(path);
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() {
  std::error_code ec;
  fs::current_path(previous_, ec);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // One check after the write covers both a failed open and a failed write.
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool FileExists(const std::string& path) { return fs::exists(path); }

namespace {

// Retries on EINTR and returns what it has at end of file or on any other error. A negative
// descriptor from a failed open makes read fail, giving an empty string.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      return text;
    }
  }
}

// Whether any user may walk the path from / down to `dir` (search permission
// for others on every folder of it).
bool EveryUserCanReach(const fs::path& dir) {
  // For /home/u/b the components /, home, u, b are checked as /, /home, /home/u, /home/u/b; each
  // needs the others' execute bit, and a stat failure counts as out of reach.
  fs::path walked;
  for (const fs::path& part : fs::absolute(dir)) {
    walked /= part;
    struct stat st;
    if (::stat(walked.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
  }
  return true;
}

}  // namespace

RunResult RunVarno(const std::string& dir, const std::map<std::string, std::string>& env,
                   std::optional<unsigned> as_user, const std::vector<std::string>& args) {
  std::map<std::string, std::string> environment = {{"PATH", "/usr/bin:/bin"}, {"HOME", dir}};
  // Sanitizer settings pass through so instrumented builds behave as configured.
  for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(keep)) environment[keep] = value;
  }
  for (const auto& [name, value] : env) {
    // An empty value removes the name, even PATH or HOME.
    if (value.empty()) {
      environment.erase(name);
    } else {
      environment[name] = value;
    }
  }
  // Another user cannot reach a build tree in a private folder: the program
  // runs from a copy in a folder that user can reach, and so must the
  // folder it runs in.
  std::optional<TempDir> program_dir;
  std::string program = VARNO_BINARY;
  if (as_user) {
    // Checked before forking, so the test sees an exception rather than a child's exit code.
    if (!EveryUserCanReach(dir)) {
      throw std::invalid_argument(dir + " is out of reach of user " + std::to_string(*as_user) +
                                  ": use a TempDir(TempDir::Reach::kEveryUser)");
    }
    program_dir.emplace(TempDir::Reach::kEveryUser);
    program = program_dir->File("varno");
    fs::copy_file(VARNO_BINARY, program);
    // Mode 0755 so the other user can execute the copy.
    fs::permissions(program, fs::perms(0755));
  }
  // Captured output goes beside the folder, which a test may make read-only.
  const TempDir capture;
  const std::string out_path = capture.File("stdout");
  const std::string err_path = capture.File("stderr");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Opened before the ids are dropped, so the capture files in the owner's folder are still
    // writable.
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int null = ::open("/dev/null", O_RDONLY);
    // Exit codes in the child are distinct: 126 for redirect or chdir, 125 for dropping ids, 127
    // when exec returns.
    if (out < 0 || err < 0 || null < 0) ::_exit(126);
    ::dup2(null, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (as_user) {
      // setgroups and setgid need the privileges that setuid gives up, so setuid comes last.
      if (::setgroups(0, nullptr) != 0 || ::setgid(*as_user) != 0 || ::setuid(*as_user) != 0) {
        ::_exit(125);
      }
    }
    // After the drop, so the target user's own permissions decide whether `dir` can be entered.
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    std::vector<std::string> entries;
    for (const auto& [name, value] : environment) entries.push_back(name + "=" + value);
    std::vector<char*> envp;
    // The pointers point into `entries`, which stays alive through execve.
    for (auto& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);
    ExecProgram(program, envp.data(), args);
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  RunResult result;
  // A death by signal maps to 128 + signal, so signal 11 gives 139.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  const int out = ::open(out_path.c_str(), O_RDONLY);
  const int err = ::open(err_path.c_str(), O_RDONLY);
  result.out = ReadAll(out);
  result.err = ReadAll(err);
  ::close(out);
  ::close(err);
  return result;
}

void ExecProgram(const std::string& program, char* const* envp,
                 const std::vector<std::string>& args) {
  // VARNO_EMULATOR: the emulator's words, separated by blanks (empty natively).
  std::vector<std::string> words;
  // Blank-separated words come first, so "emu -L root" gives argv emu, -L, root, program, args.
  // execve does no PATH search, so the first word must be a path.
  std::istringstream emulator(VARNO_EMULATOR);
  for (std::string word; emulator >> word;) words.push_back(word);
  words.push_back(program);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  ::execve(argv[0], argv.data(), envp);
}

std::string StartupFailureCause(const RunResult& run) {
  // [^]* matches newlines too, and regex_match needs the whole stderr. For "Runtime error 217 at
  // 0040A1B2\nNo file\n" the cause is "No file", without the final newline.
  static const std::regex report("Runtime error 217 at [0-9A-F]{8}\n([^]*)\n");
  std::smatch match;
  if (run.exit_code != 217 || !run.out.empty() || !std::regex_match(run.err, match, report)) {
    // Output is cut to 200 and 300 characters to keep the message short.
    return "not a start-up failure: exit " + std::to_string(run.exit_code) + ", stdout '" +
           run.out.substr(0, 200) + "', stderr '" + run.err.substr(0, 300) + "'";
  }
  return match[1].str();
}

int Shell(const std::string& command) {
  // Anything but a normal exit, including system returning -1, gives -1.
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<std::map<std::string, std::string>> CommaLocaleEnvironment() {
  static const fs::path dir = fs::path(VARNO_BINARY_DIR) / "test-locales";
  // A static initialiser, so the build runs once per process and later calls reuse its result.
  static const bool built = [] {
    fs::create_directories(dir);
    const fs::path target = dir / "de_DE.UTF-8";
    if (fs::exists(target / "LC_NUMERIC")) return true;
    // Several test programs may get here at once: each builds its own copy
    // and moves it into place whole, so nobody sees a half-built locale.
    const fs::path mine = dir / ("building-" + std::to_string(::getpid()));
    // Clears a leftover from an earlier process that had the same pid.
    fs::remove_all(mine);
    // localedef may exit non-zero after warnings yet still write the locale, so only a missing
    // LC_NUMERIC counts as failure.
    if (Shell("localedef -i de_DE -f UTF-8 '" + mine.string() + "' >/dev/null 2>&1") != 0 &&
        !fs::exists(mine / "LC_NUMERIC")) {
      return false;
    }
    std::error_code ec;
    // The rename may lose to another process that got there first. Errors are ignored, any
    // leftover copy is removed, and success is judged by the target alone.
    fs::rename(mine, target, ec);
    fs::remove_all(mine, ec);
    return fs::exists(target / "LC_NUMERIC");
  }();
  if (!built) return std::nullopt;
  // LOCPATH makes the C library look for locales in this folder, and LC_ALL selects the one built
  // there.
  return std::map<std::string, std::string>{{"LOCPATH", dir.string()}, {"LC_ALL", "de_DE.UTF-8"}};
}

}  // namespace varno::testing
