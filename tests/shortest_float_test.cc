// The shortest text of a float: the same bytes as std::to_chars gives, for
// values spread over every exponent and sign, the mould index's usual
// values, the edges where the layout changes, and the values the library
// writes itself.
#include "io/shortest_float.h"

#include <bit>
#include <cstring>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace varno {
namespace {

std::string Library(float value) {
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string Ours(float value) {
  char text[kShortestFloatRoom];
  std::memset(text, '#', sizeof text);
  char* const end = PutShortest(text, value);
  EXPECT_LE(static_cast<std::size_t>(end - text), kShortestFloatMax) << Library(value);
  return std::string(text, end);
}

// Stops at the first few differences, with the value's bits.
void ExpectSameAsLibrary(const std::vector<float>& values) {
  int wrong = 0;
  for (const float v : values) {
    if (Ours(v) == Library(v)) continue;
    ADD_FAILURE() << "bits 0x" << std::hex << std::bit_cast<std::uint32_t>(v) << ": "
                  << Ours(v) << " against " << Library(v);
    if (++wrong == 5) return;
  }
}

TEST(ShortestFloatTest, TheEdgesAndTheLibrarysOwnCases) {
  const float kInf = std::numeric_limits<float>::infinity();
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0"},          {-0.0f, "-0"},           {1.0f, "1"},
      {0.5f, "0.5"},        {1.0f / 24, "0.041666668"}, {0.0001f, "1e-04"},
      {0.001f, "0.001"},    {0.00012f, "0.00012"},   {123456.0f, "123456"},
      {1e6f, "1e+06"},      {1e5f, "1e+05"},        {-2.75f, "-2.75"},
      {16777215.0f, "16777215"}, {16777216.0f, "16777216"}, {3.4028235e38f, "3.4028235e+38"},
      {1e-45f, "1e-45"},    {-1.1754944e-38f, "-1.1754944e-38"}, {kInf, "inf"},
      {-kInf, "-inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(Ours(c.value), c.text) << c.text;
  EXPECT_EQ(Ours(std::numeric_limits<float>::quiet_NaN()),
            Library(std::numeric_limits<float>::quiet_NaN()));
}

TEST(ShortestFloatTest, SameBytesAsTheLibraryAcrossAllFloats) {
  // Every 4093rd bit pattern: both signs, every exponent, denormals, NaNs.
  std::vector<float> values;
  for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 4093) {
    values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
  }
  ExpectSameAsLibrary(values);
}

TEST(ShortestFloatTest, SameBytesAsTheLibraryForMouldIndices) {
  // Multiples of 1/24 divided by the classes' lengths, their declines, and
  // every float next to the layouts' turning points.
  std::vector<float> values;
  for (int k = 0; k <= 24 * 6 * 50; ++k) {
    for (const float d : {1.0f, 7.0f, 14.0f, 28.0f, 56.0f, 84.0f}) {
      values.push_back(static_cast<float>(k) / 24.0f / d);
      values.push_back(static_cast<float>(k) / 24.0f / d * 0.97f);
    }
  }
  for (const float edge : {1e-5f, 1e-4f, 1e-3f, 1.0f, 1e5f, 1e6f, 1e7f, 16777216.0f}) {
    std::uint32_t bits = std::bit_cast<std::uint32_t>(edge);
    for (std::uint32_t b = bits - 2000; b != bits + 2000; ++b) values.push_back(std::bit_cast<float>(b));
  }
  ExpectSameAsLibrary(values);
}

}  // namespace
}  // namespace varno
