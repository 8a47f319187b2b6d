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
      {ENOENT, in_out_code::kFileNotFound, "The specified file was not found"},
      {ENOTDIR, in_out_code::kPathNotFound, "The system cannot find the path specified"},
      {EMFILE, in_out_code::kTooManyOpenFiles, "Too many open files"},
      {ENFILE, in_out_code::kTooManyOpenFiles, "Too many open files"},
      {EACCES, in_out_code::kAccessDenied, "File access denied"},
      {EPERM, in_out_code::kAccessDenied, "File access denied"},
      {EROFS, in_out_code::kAccessDenied, "File access denied"},
      {EISDIR, in_out_code::kAccessDenied, "File access denied"},
      {EWOULDBLOCK, in_out_code::kSharingViolation, "I/O error 32"},
      {ENOSPC, in_out_code::kNoSpaceOnDisk, "I/O error 112"},
      {EDQUOT, in_out_code::kNoSpaceOnDisk, "I/O error 112"},
      // Passed on as they are, with the plain text even where the number is
      // one of the runtime's own codes.
      {EIO, EIO, "I/O error 5"},
      {ENETDOWN, ENETDOWN, "I/O error 100"},
      {ENETUNREACH, ENETUNREACH, "I/O error 101"},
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
