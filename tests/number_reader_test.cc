// The number syntax of climate fields and the values it gives: accumulated
// and scaled in extended precision, rounded to single precision at the store.
#include "io/number_reader.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/fpu.h"
#include "tests/testing/long_double_bridge.h"
#include "tests/testing/model_support.h"

namespace varno {
namespace {

class NumberReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { SetModelFloatingPoint(); }
};

// What reading `text` whole gives, as one value to check.
struct Read {
  NumberError error;
  std::ptrdiff_t end;  // where the reading stopped, from the start of the text
  long double value;   // kUnset unless the reading succeeded
};
constexpr long double kUnset = 12345.0L;

Read ReadText(const std::string& text,
              const DecimalSeparator& separator = DecimalSeparator::FullStop()) {
  Extended value = testing::FromLongDouble(kUnset);
  const NumberResult result =
      ExtendedFromChars(text.data(), text.data() + text.size(), value, separator);
  return {result.error, result.ptr - text.data(), testing::ToLongDouble(value)};
}

// The value of a text that must be read, or NaN (which equals nothing) when
// it is refused.
long double ValueOf(const std::string& text,
                    const DecimalSeparator& separator = DecimalSeparator::FullStop()) {
  const Read read = ReadText(text, separator);
  return read.error == NumberError::kNone ? read.value
                                          : std::numeric_limits<long double>::quiet_NaN();
}

// StoreSingle of a value given as long double.
float Store(long double value, int hour) {
  return StoreSingle(testing::FromLongDouble(value), hour);
}

std::string Shown(const std::string& text) {
  std::string shown;
  for (const char c : text) shown += c == '\0' ? std::string("<NUL>") : std::string(1, c);
  return "'" + shown + "'";
}

struct Accepted {
  std::string text;
  long double value;
  std::ptrdiff_t end = -1;  // -1: the whole text
};

// Texts whose value is exact, so the expected result needs no arithmetic.
const Accepted kAccepted[] = {
    {"20.5", 20.5L},
    {" 20.5 ", 20.5L},
    {"   -3.25", -3.25L},
    {"+7", 7.0L},
    {"1e1", 10.0L},
    {"1E", 1.0L},
    {"1e+", 1.0L},
    {"2.5E-1", 0.25L},
    {"5.", 5.0L},
    {".5", 0.5L},
    {"+.5", 0.5L},
    {".", 0.0L},
    {"-.", -0.0L},
    {"0", 0.0L},
    {"-0", -0.0L},
    {"000123.500", 123.5L},
    {"1e0500", 1e500L},
    {"1.5e-0", 1.5L},
    {std::string("20.5\0garbage", 12), 20.5L, 4},       // a NUL ends the text
    {"18446744073709551615", 18446744073709551615.0L},  // 2^64 - 1 needs rounding
};

TEST_F(NumberReaderTest, AcceptsValidTextsWithTheirValues) {
  for (const auto& c : kAccepted) {
    SCOPED_TRACE(Shown(c.text));
    const Read read = ReadText(c.text);
    ASSERT_EQ(read.error, NumberError::kNone);
    EXPECT_EQ(read.end, c.end < 0 ? static_cast<std::ptrdiff_t>(c.text.size()) : c.end);
    EXPECT_EQ(read.value, testing::AsExtended(c.value));
    EXPECT_EQ(std::signbit(read.value), std::signbit(c.value));
  }
}

struct Refused {
  std::string text;
  NumberError error;
  std::ptrdiff_t end;
};

TEST_F(NumberReaderTest, RefusesInvalidTextsWithTheFailureAndWhereItStopped) {
  using enum NumberError;
  const Refused refused[] = {
      {"", kNoDigits, 0},
      {" ", kNoDigits, 0},
      {"+", kNoDigits, 0},
      {"-", kNoDigits, 0},
      {"e5", kNoDigits, 0},
      {"E", kNoDigits, 0},
      {"- 5", kNoDigits, 0},
      {"++1", kNoDigits, 0},
      {"inf", kNoDigits, 0},
      {"nan", kNoDigits, 0},
      {"\t1", kNoDigits, 0},
      {"\xef\xbc\x91", kNoDigits, 0},  // fullwidth 1
      {std::string("\0"
                   "1",
                   2),
       kNoDigits, 0},
      {".e5x", kTrailingText, 3},
      {"1 000", kTrailingText, 2},
      {"1,000.5", kTrailingText, 1},
      {"20,5", kTrailingText, 2},
      {"0x10", kTrailingText, 1},
      {"1e5x", kTrailingText, 3},
      {"1..2", kTrailingText, 2},
      {"1e++5", kTrailingText, 3},
      {"1\t", kTrailingText, 1},
      {"1.2.3", kTrailingText, 3},
      // Exponent digits are read while the exponent is below 500.
      {"1e5000", kTrailingText, 5},
      {"0e5000", kTrailingText, 5},
      {"1e-5000", kTrailingText, 6},
      {"1e4999", kOutOfRange, 6},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(Shown(c.text));
    const Read read = ReadText(c.text);
    EXPECT_EQ(read.error, c.error);
    EXPECT_EQ(read.end, c.end);
    EXPECT_EQ(read.value, kUnset);  // untouched
  }
}

TEST_F(NumberReaderTest, ExponentDigitsStopAtFiveHundred) {
  // 499 is below the limit, so one more digit is read: 4999 overflows.
  EXPECT_EQ(ReadText("1e4999").error, NumberError::kOutOfRange);
  EXPECT_EQ(ValueOf("1e-4999"), 0.0L);
  // 500 reached: a following digit is not read and spoils the text.
  EXPECT_EQ(ReadText("1e-500").error, NumberError::kNone);
  EXPECT_EQ(ReadText("1e-5001").error, NumberError::kTrailingText);
  EXPECT_EQ(ValueOf("1e00000000499"), testing::AsExtended(1e499L));
}

TEST_F(NumberReaderTest, AccumulationBeyondTheExtendedRangeIsOutOfRange) {
  EXPECT_EQ(ValueOf("1" + std::string(4931, '0')), testing::AsExtended(1e4931L));
  EXPECT_EQ(ReadText("1" + std::string(4933, '0')).error, NumberError::kOutOfRange);
  // Even when fraction digits would scale it back into range, or when the
  // power is so negative that a finite mantissa would give 0.
  EXPECT_EQ(ReadText("1" + std::string(4933, '0') + "." + std::string(10, '0')).error,
            NumberError::kOutOfRange);
  EXPECT_EQ(ReadText("1" + std::string(5000, '0') + "." + std::string(5200, '0')).error,
            NumberError::kOutOfRange);
}

TEST_F(NumberReaderTest, NegativePowerOfFiveThousandOneHundredTwentyGivesZero) {
  // Mantissa 10^4000 (the leading zeros keep it small) with 5119 or 5120
  // digits after the separator: the true values are 1e-1119 and 1e-1120,
  // but from 5120 fraction digits on the value is 0 by rule.
  const std::string ones = "1" + std::string(4000, '0');
  const long double small = ValueOf("0." + std::string(1118, '0') + ones);
  EXPECT_GT(small, 0.0L);
  EXPECT_NEAR(static_cast<double>(small * 1e1119L), 1.0, 1e-9);
  const long double zero = ValueOf("0." + std::string(1119, '0') + ones);
  EXPECT_EQ(zero, 0.0L);
  EXPECT_FALSE(std::signbit(zero));
}

TEST_F(NumberReaderTest, ShortDecimalsMatchACorrectlyRoundedConversion) {
  // For the temperatures and humidities real files hold (up to three
  // decimals), the extended arithmetic lands on the nearest float.
  std::setlocale(LC_NUMERIC, "C");
  char text[32];
  for (int hundredths = -10000; hundredths <= 10100; ++hundredths) {
    std::snprintf(text, sizeof text, "%.2f", hundredths / 100.0);
    ASSERT_EQ(Store(ValueOf(text), 1), std::strtof(text, nullptr)) << text;
  }
  for (int thousandths = 0; thousandths <= 1000; ++thousandths) {
    std::snprintf(text, sizeof text, "0.%03d", thousandths);
    ASSERT_EQ(Store(ValueOf(text), 1), std::strtof(text, nullptr)) << text;
  }
}

TEST_F(NumberReaderTest, LongDecimalsFollowTheExtendedArithmetic) {
  // 26 digits: the accumulation rounds away the final 1, which leaves the
  // exact midpoint between two floats, and the tie goes to the even one;
  // a correctly rounded conversion sees the 1 and rounds up.
  const char* text = "8667.22119140625000000000001";
  EXPECT_EQ(Store(ValueOf(text), 1), 8667.220703125f);
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(std::strtof(text, nullptr), 8667.2216796875f);
}

TEST_F(NumberReaderTest, UsesTheGivenDecimalSeparatorOnly) {
  DecimalSeparator comma;
  comma.bytes[0] = ',';
  DecimalSeparator arabic;  // U+066B, two bytes in UTF-8
  arabic.bytes[0] = '\xd9';
  arabic.bytes[1] = '\xab';
  arabic.size = 2;
  EXPECT_EQ(ValueOf("20,5", comma), 20.5L);
  EXPECT_EQ(ReadText("20.5", comma).error, NumberError::kTrailingText);
  EXPECT_EQ(ValueOf(",", comma), 0.0L);
  EXPECT_EQ(ValueOf("-20\xd9\xab"
                    "25",
                    arabic),
            -20.25L);
  EXPECT_EQ(ReadText("20\xd9", arabic).error, NumberError::kTrailingText);
}

TEST_F(NumberReaderTest, StoreRoundsToSingleAndRaisesOnOverflowWithTheHour) {
  EXPECT_EQ(Store(0.1L, 1), 0.1f);
  EXPECT_EQ(Store(1e-50L, 1), 0.0f);
  EXPECT_EQ(Store(1e-45L, 1), std::numeric_limits<float>::denorm_min());
  // Just below half an ulp above the largest float still rounds down to it.
  EXPECT_EQ(Store(3.40282356e38L, 1), std::numeric_limits<float>::max());
  EXPECT_THROW(Store(1e39L, 1), EOverflow);
  EXPECT_THROW(Store(-1e39L, 1), EOverflow);
  EXPECT_EQ(testing::FailureOf([] { Store(1e500L, 42); }),
            "EOverflow: Floating point overflow, hour 42");
}

// The conversion takes a short road for plain decimals; on every text it must
// agree with the general grammar, to the last bit of the extended value.
TEST_F(NumberReaderTest, PlainDecimalsGiveWhatTheGeneralSyntaxGives) {
  std::vector<DecimalSeparator> separators;
  for (const char* bytes : {".", ",", "\xd9\xab", " ", "5", "e", "-", "."}) {
    DecimalSeparator separator;
    separator.size = static_cast<int>(std::strlen(bytes));
    std::memcpy(separator.bytes, bytes, std::strlen(bytes));
    separators.push_back(separator);
  }
  separators.back().bytes[1] = '\0';  // ".<NUL>": a NUL ends the text first
  separators.back().size = 2;

  std::vector<std::string> texts = {
      "",
      ".",
      "-.",
      "+.",
      "0",
      "-0",
      "-0.0",
      "20.5",
      "-20.25",
      "0.850",
      "9999999999999999999",
      "9999999999999999999.",
      "999999999.9999999999",
      "99999999999999999999",
      "18446744073709551615",
      "18446744073709551616",
      "1844674407370955161.5",
      "9223372036854775808",
      "0.0000000000000000001",
      ".00000000000000000001",
      "1e5",
      "1.5E2",
      " 1",
      "1 ",
      "1\t",
      "5 5",
      "5e5",
      "5-5",
      "--5",
      "+-5",
      "1.2.3",
      std::string("1\0"
                  "5",
                  3),
      std::string(".\0"
                  "5",
                  3),
      "\xd9\xab"
      "5",
      "1\xd9",
      "1\xd9\xab",
      "5\xd9\xab"
      "25",
  };
  // Random texts, most of them shaped like numbers.
  std::mt19937 random(20240611);
  const std::string alphabet = "0123456789012345678901234567890123456789.,-+ eE\xd9\xab";
  for (int k = 0; k < 200000; ++k) {
    std::string text;
    const int length = static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    texts.push_back(text);
  }
  for (int k = 0; k < 100000; ++k) {  // digits with one full stop, up to 21 digits
    std::string text = k % 3 == 0 ? "-" : "";
    const int digits = 1 + static_cast<int>(random() % 21);
    const int point = static_cast<int>(random() % static_cast<unsigned>(digits + 1));
    for (int i = 0; i < digits; ++i) {
      if (i == point) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    texts.push_back(text);
  }

  for (const auto& separator : separators) {
    for (const auto& text : texts) {
      Extended general = testing::FromLongDouble(1.0L);
      Extended value = testing::FromLongDouble(1.0L);
      const char* const end = text.data() + text.size();
      const NumberResult general_result =
          number_reader_internal::ReadGeneral(text.data(), end, general, separator);
      const NumberResult result = ExtendedFromChars(text.data(), end, value, separator);
      ASSERT_EQ(result.error, general_result.error)
          << "'" << text << "' with separator '" << separator.View() << "'";
      ASSERT_EQ(result.ptr, general_result.ptr)
          << "'" << text << "' with separator '" << separator.View() << "'";
      // The ten bytes of the x87 format, sign and all.
      ASSERT_EQ(std::memcmp(&value, &general, 10), 0)
          << "'" << text << "' with separator '" << separator.View() << "'";
    }
  }
}

}  // namespace
}  // namespace varno
