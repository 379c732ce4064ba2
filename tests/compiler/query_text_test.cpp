/*
 * Checks how step texts become the quoted argument strings of the query, input box and SMS
 * commands, how a quoted call number becomes a command, and the call priority codes. Each case
 * loads its texts into a LoadedStep at given field numbers. A main text holds a subject and body
 * split by "|", and an attribute text holds buttons, an ID and a print text. The built string is
 * compared after W, and any case that should pass must raise no message.
 */
#include "compiler/query_text.h"

#include <gtest/gtest.h>

#include "step_fixture.h"

namespace t7366::test {
namespace {

struct QueryCase {
  const char* what;
  int main_field;
  const char* label;
  int attr_field;
  // The main text's first "|" splits subject from body. Further separators stay in the body, as
  // the line-feed case shows.
  std::string main_text, attr_text;  // UTF-8, "" leaves the field empty
  std::string result;                // UTF-8
};

TEST(QueryTextTest, BuildQueryText) {
  // With one separator in the attribute text there is no ID part, so the result starts with a bare
  // comma. An ID that is empty or no number becomes 0, and an empty print text gets "Question Box"
  // or "Input Box".
  const std::vector<QueryCase> cases = {
      {"question", 6, "Question", 7, "Check|Display ok?", "FAIL|PASS|3|",
       "3,'Check','Display ok?','FAIL','PASS','Question Box'"},
      {"input box", 8, "Input", 9, "Serial|Enter number", "True||5|Label",
       "5,TXT,'Serial','Enter number','Label'"},
      {"text without subject or attributes", 1, "MS-Call", 0, "Hello", "", ",'','Hello','',''"},
      {"question with an empty ID", 6, "Question", 7, "Check|Display ok?", "FAIL|PASS||Ask",
       "0,'Check','Display ok?','FAIL','PASS','Ask'"},
      {"numeric input box gets its default print text", 8, "Input", 9, "S|T", "False||7|",
       "7,DEC,'S','T','Input Box'"},
      {"one separator gives no leading number", 6, "Question", 7, "S|T", "A|B", ",'S','T','A','B'"},
      {"ß becomes ss, line feeds go", 6, "Question", 7, "Straße|Line 1|\nLine 2", "A|B|1|",
       "1,'Strasse','Line 1|Line 2','A','B','Question Box'"},
      {"an ID that is no number reads 0", 6, "Question", 7, "S|T", "A|B|x|P",
       "0,'S','T','A','B','P'"},
  };
  for (const auto& c : cases) {
    StepShape shape;
    // A missing attribute field (0) is stored at 99 instead, so field 0 never holds a text.
    std::initializer_list<std::pair<int, std::string>> texts = {
        {c.main_field, c.main_text}, {c.attr_field ? c.attr_field : 99, c.attr_text}};
    shape.texts = texts;
    LoadedStep step(shape);
    EXPECT_EQ(W(c.result), BuildQueryText(step.run, c.main_field, c.label, c.attr_field)) << c.what;
    EXPECT_TRUE(step.host.messages.empty()) << c.what;
  }
}

TEST(QueryTextTest, EmptyTextIsReportedAndBuiltEmpty) {
  LoadedStep step({});
  // An empty main text still builds the empty-quoted form after reporting once.
  EXPECT_EQ(",'','','',''", BuildQueryText(step.run, 1, "MS-Call", 0));
  EXPECT_EQ(
      std::vector<std::string>{
          "ERROR: Autotest Text is empty for this Command: MS-Call! Continue?"},
      step.Messages());
}

TEST(QueryTextTest, BuildSmsText) {
  struct Case {
    const char* what;
    std::string main_text, attr_text;
    int attr_field;
    std::string result;
  };
  // The quoted part of the body is cut out and replaced by "^". Without quotes, "^" goes at the
  // end and the cut part is empty. With an attribute field, the base form puts the ID first and
  // adds a fixed number and the buttons.
  const std::vector<Case> cases = {
      {"from base", "SMS|Send 'Hello' now", "OK|NO|2", 99,
       "2,'123456','Hello','SMS','Send ^ now','OK','NO'"},
      {"from mobile", "SMS|Type 'Hi' please", "", 0, "'SMS','Type ^ please','Hi'"},
      {"no quotes: whole text shown", "SMS|Plain", "", 0, "'SMS','Plain^',''"},
      {"no separator: empty subject", "Text 'm'", "", 0, "'','Text ^','m'"},
  };
  for (const auto& c : cases) {
    StepShape shape;
    std::initializer_list<std::pair<int, std::string>> texts = {{98, c.main_text},
                                                                {99, c.attr_text}};
    shape.texts = texts;
    LoadedStep step(shape);
    EXPECT_EQ(W(c.result), BuildSmsText(step.run, 98, c.attr_field)) << c.what;
  }
}

TEST(QueryTextTest, CallNumberCommand) {
  // A command is written only when the number lies between two quotes. An unclosed or missing
  // quote writes nothing.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"CALL|Dial '0815' now", {"AUTotest:CALL:NUMBer '0815'"}},
      {"CALL|Dial 0815", {}},
      {"CALL|Dial '0815", {}},
  };
  for (const auto& [text, lines] : cases) {
    StepShape shape;
    std::initializer_list<std::pair<int, std::string>> texts = {{1, text}};
    shape.texts = texts;
    LoadedStep step(shape);
    WriteCallNumberCommand(step.run, 1);
    EXPECT_EQ(lines, step.Records()) << text;
  }
}

TEST(QueryTextTest, CallPriorityCode) {
  // "4" down to "0" map to 1 up to 5, "B" to 6 and "A" to 7. Lower case, empty or longer texts
  // give 0.
  const std::vector<std::pair<std::string, int>> cases = {{"4", 1}, {"3", 2}, {"2", 3}, {"1", 4},
                                                          {"0", 5}, {"B", 6}, {"A", 7}, {"a", 0},
                                                          {"", 0},  {"44", 0}};
  for (const auto& [text, code] : cases) EXPECT_EQ(code, CallPriorityCode(text)) << text;
}

}  // namespace
}  // namespace t7366::test
