// The runtime's error codes and their messages. The codes are given as the
// numbers the program's users meet, which holds the names of io/file_errors.h
// to them.
#include "io/file_errors.h"

#include <gtest/gtest.h>

namespace varno {
namespace {

TEST(InOutErrorTest, EachCodeHasItsMessage) {
  struct Case {
    int code;
    const char* message;
  };
  const Case cases[] = {
      {2, "The specified file was not found"},
      {3, "The system cannot find the path specified"},
      {4, "Too many open files"},
      {5, "File access denied"},
      {100, "Read beyond end of file"},
      {101, "Disk full"},
      {106, "Invalid numeric input"},
      // Codes without a text of their own.
      {32, "I/O error 32"},
      {112, "I/O error 112"},
      {27, "I/O error 27"},
      {0, "I/O error 0"},
  };
  for (const auto& c : cases) {
    const EInOutError error(c.code, 7);
    EXPECT_EQ(error.ErrorCode(), c.code);
    EXPECT_EQ(error.Message(), c.message) << c.code;
    EXPECT_EQ(error.Hour(), 7) << c.code;
  }
}

}  // namespace
}  // namespace varno
