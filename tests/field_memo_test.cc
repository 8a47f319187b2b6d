// The memo of converted climate fields: a text finds only its own value.
#include "io/field_memo.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace varno {
namespace {

// Every text of 1 to 7 bytes over three characters that numbers use: both
// ways of telling texts apart (below 4 bytes and from 4 on) with every
// overlap of the two loads but the last.
std::vector<std::string> ShortTexts() {
  const std::string alphabet = "05.";
  std::vector<std::string> texts;
  std::vector<std::string> previous = {""};
  for (int size = 1; size <= 7; ++size) {
    std::vector<std::string> longer;
    for (const std::string& text : previous) {
      for (const char c : alphabet) longer.push_back(text + c);
    }
    texts.insert(texts.end(), longer.begin(), longer.end());
    previous = std::move(longer);
  }
  return texts;
}

TEST(FieldMemoTest, ATextFindsOnlyTheValuePutForIt) {
  const std::vector<std::string> texts = ShortTexts();
  FieldMemo memo;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    memo.Put(texts[k], static_cast<float>(k));
    // Every text now finds nothing or its own value: one that shares the new
    // text's slot and takes its value would be read as the wrong number.
    for (std::size_t j = 0; j < texts.size(); ++j) {
      const float* found = memo.Find(texts[j]);
      if (found != nullptr && *found != static_cast<float>(j)) {
        FAIL() << "'" << texts[j] << "' finds the value of '"
               << texts[static_cast<std::size_t>(*found)] << "'";
      }
    }
    const float* own = memo.Find(texts[k]);
    ASSERT_NE(own, nullptr) << texts[k];
    ASSERT_EQ(*own, static_cast<float>(k));
  }
}

// The last two loads of an 8-byte text meet without overlapping.
TEST(FieldMemoTest, EightByteTextsDifferingInOneByte) {
  FieldMemo memo;
  const std::string base = "-12.3456";
  memo.Put(base, 1.0f);
  for (std::size_t at = 0; at < base.size(); ++at) {
    std::string other = base;
    other[at] = '9';
    EXPECT_EQ(memo.Find(other), nullptr) << other;
  }
  ASSERT_NE(memo.Find(base), nullptr);
  EXPECT_EQ(*memo.Find(base), 1.0f);
}

TEST(FieldMemoTest, EmptyAndLongTextsAreNeverKept) {
  FieldMemo memo;
  const std::string texts[] = {"", "123456789", "0.123456789"};
  for (const std::string& text : texts) {
    memo.Put(text, 1.5f);
    EXPECT_EQ(memo.Find(text), nullptr) << "'" << text << "'";
  }
  // A kept text is not found through a longer one that starts with it.
  memo.Put("12345678", 2.5f);
  EXPECT_EQ(memo.Find("123456789"), nullptr);
  ASSERT_NE(memo.Find("12345678"), nullptr);
  EXPECT_EQ(*memo.Find("12345678"), 2.5f);
}

}  // namespace
}  // namespace varno
