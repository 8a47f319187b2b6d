// The run-time folder named for the toolkit when XDG_RUNTIME_DIR is missing:
// the one it would fall back to, and only then.
#include "shell/runtime_directory.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <pwd.h>

namespace varno {
namespace {

// Sets or unsets an environment variable for as long as it lives.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value == nullptr) {
      ::unsetenv(name);
    } else {
      ::setenv(name, value, 1);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::string User() {
  const passwd* entry = ::getpwuid(::geteuid());
  return entry != nullptr ? entry->pw_name : std::to_string(::geteuid());
}

TEST(RuntimeDirectoryTest, NamesTheToolkitsFallbackOnlyWhenNoneIsSet) {
  struct Case {
    const char* tmpdir;   // null: unset
    const char* runtime;  // XDG_RUNTIME_DIR before; null: unset
    std::string want;     // after
  };
  const Case cases[] = {
      {nullptr, nullptr, "/tmp/runtime-" + User()},
      {"", "", "/tmp/runtime-" + User()},
      {"/var/tmp//", nullptr, "/var/tmp/runtime-" + User()},
      {"/scratch", "", "/scratch/runtime-" + User()},
      {"/scratch", "/run/user/1000", "/run/user/1000"},  // set: left alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "TMPDIR " << (c.tmpdir ? c.tmpdir : "unset")
                                      << ", XDG_RUNTIME_DIR " << (c.runtime ? c.runtime : "unset"));
    const ScopedEnv tmpdir("TMPDIR", c.tmpdir);
    const ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime);
    NameRuntimeDirectory();
    const char* after = std::getenv("XDG_RUNTIME_DIR");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after, c.want);
  }
}

}  // namespace
}  // namespace varno
