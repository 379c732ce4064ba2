#include "model/text.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace t7366
