// The number syntax of climate fields and the values it gives: accumulated
// and scaled in extended precision, rounded to single precision at the store.
#include "io/number_reader.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "model/errors.h"
#include "model/fpu.h"

namespace varno {
namespace {

class NumberReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { SetModelFloatingPoint(); }
};

struct Accepted {
  std::string text;
  long double value;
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
    {std::string("20.5\0garbage", 12), 20.5L},  // a NUL ends the text
    {"18446744073709551615", 18446744073709551615.0L},  // 2^64 - 1 needs rounding
};

TEST_F(NumberReaderTest, AcceptsValidTextsWithTheirValues) {
  for (const auto& c : kAccepted) {
    long double value = 12345;
    ASSERT_TRUE(TextToExtended(c.text, DecimalSeparator::FullStop(), &value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text;
  }
}

TEST_F(NumberReaderTest, RefusesInvalidTexts) {
  const std::string refused[] = {
      "",       " ",       "+",       "-",         "e5",    "E",        ".e5x",
      "1 000",  "- 5",     "1,000.5", "20,5",      "0x10",  "inf",      "nan",
      "1e5x",   "1..2",    "++1",     "1e++5",     "\t1",   "1\t",      "1e5000",
      "0e5000", "1e-5000", "1e4999",  "1.2.3",     "\xef\xbc\x91",  // fullwidth 1
      std::string("\0" "1", 2),
  };
  for (const auto& text : refused) {
    long double value;
    EXPECT_FALSE(TextToExtended(text, DecimalSeparator::FullStop(), &value)) << text;
  }
}

TEST_F(NumberReaderTest, ExponentDigitsStopAtFiveHundred) {
  long double value;
  // 499 is below the limit, so one more digit is read: 4999 overflows.
  EXPECT_FALSE(TextToExtended("1e4999", DecimalSeparator::FullStop(), &value));
  EXPECT_TRUE(TextToExtended("1e-4999", DecimalSeparator::FullStop(), &value));
  EXPECT_EQ(value, 0.0L);
  // 500 reached: a following digit is not read and spoils the text.
  EXPECT_TRUE(TextToExtended("1e-500", DecimalSeparator::FullStop(), &value));
  EXPECT_FALSE(TextToExtended("1e-5001", DecimalSeparator::FullStop(), &value));
  EXPECT_TRUE(TextToExtended("1e00000000499", DecimalSeparator::FullStop(), &value));
  EXPECT_EQ(value, 1e499L);
}

TEST_F(NumberReaderTest, AccumulationBeyondTheExtendedRangeIsInvalid) {
  long double value;
  EXPECT_TRUE(TextToExtended("1" + std::string(4931, '0'), DecimalSeparator::FullStop(),
                             &value));
  EXPECT_EQ(value, 1e4931L);
  EXPECT_FALSE(TextToExtended("1" + std::string(4933, '0'), DecimalSeparator::FullStop(),
                              &value));
  // Even when fraction digits would scale it back into range, or when the
  // power is so negative that a finite mantissa would give 0.
  EXPECT_FALSE(TextToExtended("1" + std::string(4933, '0') + "." + std::string(10, '0'),
                              DecimalSeparator::FullStop(), &value));
  EXPECT_FALSE(TextToExtended("1" + std::string(5000, '0') + "." + std::string(5200, '0'),
                              DecimalSeparator::FullStop(), &value));
}

TEST_F(NumberReaderTest, NegativePowerOfFiveThousandOneHundredTwentyGivesZero) {
  // Mantissa 10^4000 (the leading zeros keep it small) with 5119 or 5120
  // digits after the separator: the true values are 1e-1119 and 1e-1120,
  // but from 5120 fraction digits on the value is 0 by rule.
  const std::string ones = "1" + std::string(4000, '0');
  long double value = 1;
  ASSERT_TRUE(TextToExtended("0." + std::string(1118, '0') + ones,
                             DecimalSeparator::FullStop(), &value));
  EXPECT_GT(value, 0.0L);
  EXPECT_NEAR(std::log10(value), -1119.0L, 1e-9L);
  ASSERT_TRUE(TextToExtended("0." + std::string(1119, '0') + ones,
                             DecimalSeparator::FullStop(), &value));
  EXPECT_EQ(value, 0.0L);
  EXPECT_FALSE(std::signbit(value));
}

TEST_F(NumberReaderTest, ShortDecimalsMatchACorrectlyRoundedConversion) {
  // For the temperatures and humidities real files hold (up to three
  // decimals), the extended arithmetic lands on the nearest float.
  std::setlocale(LC_NUMERIC, "C");
  char text[32];
  for (int hundredths = -10000; hundredths <= 10100; ++hundredths) {
    std::snprintf(text, sizeof text, "%.2f", hundredths / 100.0);
    long double value;
    ASSERT_TRUE(TextToExtended(text, DecimalSeparator::FullStop(), &value)) << text;
    ASSERT_EQ(StoreSingle(value), std::strtof(text, nullptr)) << text;
  }
  for (int thousandths = 0; thousandths <= 1000; ++thousandths) {
    std::snprintf(text, sizeof text, "0.%03d", thousandths);
    long double value;
    ASSERT_TRUE(TextToExtended(text, DecimalSeparator::FullStop(), &value)) << text;
    ASSERT_EQ(StoreSingle(value), std::strtof(text, nullptr)) << text;
  }
}

TEST_F(NumberReaderTest, LongDecimalsFollowTheExtendedArithmetic) {
  // 26 digits: the accumulation rounds away the final 1, which leaves the
  // exact midpoint between two floats, and the tie goes to the even one;
  // a correctly rounded conversion sees the 1 and rounds up.
  const char* text = "8667.22119140625000000000001";
  long double value;
  ASSERT_TRUE(TextToExtended(text, DecimalSeparator::FullStop(), &value));
  EXPECT_EQ(StoreSingle(value), 8667.220703125f);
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
  long double value;
  EXPECT_TRUE(TextToExtended("20,5", comma, &value));
  EXPECT_EQ(value, 20.5L);
  EXPECT_FALSE(TextToExtended("20.5", comma, &value));
  EXPECT_TRUE(TextToExtended(",", comma, &value));
  EXPECT_TRUE(TextToExtended("-20\xd9\xab" "25", arabic, &value));
  EXPECT_EQ(value, -20.25L);
  EXPECT_FALSE(TextToExtended("20\xd9", arabic, &value));
}

TEST_F(NumberReaderTest, StoreRoundsToSingleAndRaisesOnOverflow) {
  EXPECT_EQ(StoreSingle(0.1L), 0.1f);
  EXPECT_EQ(StoreSingle(1e-50L), 0.0f);
  EXPECT_EQ(StoreSingle(1e-45L), std::numeric_limits<float>::denorm_min());
  // Just below half an ulp above the largest float still rounds down to it.
  EXPECT_EQ(StoreSingle(3.40282356e38L), std::numeric_limits<float>::max());
  EXPECT_THROW(StoreSingle(1e39L), EOverflow);
  EXPECT_THROW(StoreSingle(-1e39L), EOverflow);
  try {
    StoreSingle(1e500L);
    FAIL() << "no overflow";
  } catch (const EOverflow& e) {
    EXPECT_STREQ(e.what(), "Floating point overflow");
  }
}

// The conversion takes a short road for plain decimals; on every text it must
// agree with the general syntax, to the last bit of the extended value.
TEST_F(NumberReaderTest, PlainDecimalsGiveWhatTheGeneralSyntaxGives) {
  std::vector<DecimalSeparator> separators;
  for (const char* bytes : {".", ",", "\xd9\xab", " ", "5", "e", "-", "."}) {
    DecimalSeparator separator;
    separator.size = static_cast<int>(std::strlen(bytes));
    std::memcpy(separator.bytes, bytes, separator.size);
    separators.push_back(separator);
  }
  separators.back().bytes[1] = '\0';  // ".<NUL>": a NUL ends the text first
  separators.back().size = 2;

  std::vector<std::string> texts = {
      "", ".", "-.", "+.", "0", "-0", "-0.0", "20.5", "-20.25", "0.850",
      "9999999999999999999", "9999999999999999999.", "999999999.9999999999",
      "99999999999999999999", "18446744073709551615", "18446744073709551616",
      "1844674407370955161.5", "9223372036854775808", "0.0000000000000000001",
      ".00000000000000000001", "1e5", "1.5E2", " 1", "1 ", "1\t", "5 5", "5e5",
      "5-5", "--5", "+-5", "1.2.3", std::string("1\0" "5", 3), std::string(".\0" "5", 3),
      "\xd9\xab" "5", "1\xd9", "1\xd9\xab", "5\xd9\xab" "25",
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
    const int point = static_cast<int>(random() % (digits + 1));
    for (int i = 0; i < digits; ++i) {
      if (i == point) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    texts.push_back(text);
  }

  for (const auto& separator : separators) {
    for (const auto& text : texts) {
      long double general = 1.0L;
      long double value = 1.0L;
      const bool general_ok = TextToExtendedGeneral(text, separator, &general);
      ASSERT_EQ(TextToExtended(text, separator, &value), general_ok)
          << "'" << text << "' with separator '" << separator.View() << "'";
      // The ten bytes of the x87 format, sign and all.
      ASSERT_EQ(std::memcmp(&value, &general, 10), 0)
          << "'" << text << "' with separator '" << separator.View() << "'";
    }
  }
}

}  // namespace
}  // namespace varno
