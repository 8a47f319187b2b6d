// The file layer's error codes and texts.
#include "io/text_file.h"

#include <cerrno>

#include <gtest/gtest.h>

namespace varno {
namespace {

TEST(ErrnoErrorTest, MapsToTheRuntimesCodesAndTexts) {
  struct Case {
    int err;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {ENOENT, 2, "The specified file was not found"},
      {ENOTDIR, 3, "The system cannot find the path specified"},
      {EMFILE, 4, "Too many open files"},
      {ENFILE, 4, "Too many open files"},
      {EACCES, 5, "File access denied"},
      {EPERM, 5, "File access denied"},
      {EROFS, 5, "File access denied"},
      {EISDIR, 5, "File access denied"},
      {EWOULDBLOCK, 32, "I/O error 32"},
      {ENOSPC, 112, "I/O error 112"},
      {EDQUOT, 112, "I/O error 112"},
      // Passed on as they are, with the plain text even where the number is
      // one of the runtime's own codes.
      {EIO, 5, "I/O error 5"},
      {ENETDOWN, 100, "I/O error 100"},
      {ENETUNREACH, 101, "I/O error 101"},
      {EFBIG, EFBIG, "I/O error 27"},
  };
  for (const auto& c : cases) {
    const EInOutError error = ErrnoError(c.err);
    EXPECT_EQ(error.ErrorCode(), c.code) << c.err;
    EXPECT_EQ(error.Message(), c.message) << c.err;
  }
}

}  // namespace
}  // namespace varno
