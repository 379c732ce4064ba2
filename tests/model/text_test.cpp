#include "model/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace t7366 {
namespace {

TEST(TextTest, EveryByteSurvivesTheTripThroughUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(all, Utf8ToCp1252(Cp1252ToUtf8(all)));
}

TEST(TextTest, StructuringCharactersHaveTheirCodePageBytes) {
  EXPECT_EQ(std::string("\xB7\x95"), Utf8ToCp1252("·•"));
  EXPECT_EQ("ß µ €", Cp1252ToUtf8("\xDF \xB5 \x80"));
}

TEST(TextTest, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  struct Case {
    std::string utf8;
    std::string cp1252;
  };
  const Case cases[] = {
      {"a→b", "a?b"},                 // arrow: not in Windows-1252
      {"x\xF0\x9F\x98\x80y", "x?y"},  // emoji
      {"\xC3", "?"},                  // truncated sequence at the end
      {"\xC3(", "?("},                // lead byte without continuation
      {"\xFF", "?"},                  // never valid in UTF-8
  };
  for (const auto& c : cases) EXPECT_EQ(c.cp1252, Utf8ToCp1252(c.utf8)) << c.utf8;
}

TEST(TextTest, DoubleQuotesBecomeApostrophes) {
  std::string text = "say \"hi\"";
  ReplaceDoubleQuotes(text);
  EXPECT_EQ("say 'hi'", text);
}

// The eight-bytes-at-a-time search finds exactly the bytes a plain loop
// finds: in every place of a word and in the tail, and next to bytes one
// bit or one carry away from the searched one.
TEST(TextTest, ByteSearchFindsEveryPlaceAndNothingElse) {
  const std::vector<char> searched = {'\xB7', '\'', '\x00', '\xFF'};
  // Each searched byte beside the bytes a carry or a lost high bit would
  // take for it, at shifting places in the words.
  std::string text;
  for (const char c : searched) {
    const char one_off = static_cast<char>(c ^ 1);
    const char high_off = static_cast<char>(c ^ '\x80');
    text += {c, one_off, high_off, 'a', one_off, c, c, high_off, one_off};
  }
  for (const char c : {'\xB7', '\'', '\x00', '\xFF', 'z'}) {
    for (std::size_t size = 0; size <= text.size(); ++size) {
      const std::string_view part = std::string_view(text).substr(0, size);
      std::vector<std::size_t> expected;
      for (std::size_t i = 0; i < part.size(); ++i) {
        if (part[i] == c) expected.push_back(i);
      }
      std::vector<std::size_t> found;
      ForEachByte(part, c, [&found](std::size_t i) { found.push_back(i); });
      EXPECT_EQ(expected, found) << int(c) << " in " << size << " bytes";
      EXPECT_EQ(!expected.empty(), HoldsByte(part, c)) << int(c) << " in " << size << " bytes";
    }
  }
}

}  // namespace
}  // namespace t7366
