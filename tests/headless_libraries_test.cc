// A run without a display maps none of the toolkit's libraries, whether it
// succeeds or fails: the window is a library of its own, loaded only when a
// window will be shown. The dynamic loader's trace (LD_DEBUG=libs) names
// every library a process maps.
#include <string>

#include <gtest/gtest.h>

#include "tests/testing/test_support.h"

namespace varno {
namespace {

using testing::FileExists;
using testing::ReadFile;
using testing::RunVarno;
using testing::TempDir;
using testing::WriteFile;

TEST(HeadlessLibrariesTest, ARunWithoutADisplayMapsNoToolkit) {
  if (!std::string(VARNO_EMULATOR).empty()) {
    GTEST_SKIP() << "under the emulator the loader's trace is not the program's";
  }
  struct Case {
    const char* what;
    bool with_input;
    int exit_code;
  };
  for (const Case& c : {Case{"a climate", true, 0}, Case{"no Inputm.txt", false, 217}}) {
    SCOPED_TRACE(c.what);
    const TempDir dir;
    if (c.with_input) {
      WriteFile(dir.File("Inputm.txt"), ReadFile(VARNO_SOURCE_DIR "/examples/Inputm.txt"));
    }
    const testing::RunResult run = RunVarno(dir.path(), {{"LD_DEBUG", "libs"}});
    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    EXPECT_EQ(FileExists(dir.File("Outputm.txt")), c.with_input);
    // The trace is there: it names the C library as it starts it.
    EXPECT_NE(run.err.find("calling init: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("libc.so"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("libQt"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("window.so"), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace varno
