// What the communication window shows of the bytes, lines and notes: line
// ends split across reads, control characters, hex, timestamps, the limit,
// and the saved text.
#include "download/terminal_log.h"

#include <gtest/gtest.h>

#include <vector>

namespace t7366 {
namespace {

using Kind = TerminalLog::Kind;
using std::chrono::milliseconds;

struct Add {
  Kind kind;
  std::string bytes;
};

TEST(TerminalLogTest, ShowsWhatArrivedAsTheViewAsks) {
  struct Case {
    const char* name;
    TerminalView view;
    std::vector<Add> adds;
    std::string shown;
  };
  const Case cases[] = {
      {"CR LF split between two reads is one line end",
       {},
       {{Kind::kReceived, "OK\r"}, {Kind::kReceived, "\nREADY\r\n"}},
       "OK\nREADY\n"},
      {"a lone CR and a lone LF each end a line", {}, {{Kind::kReceived, "A\rB\nC"}}, "A\nB\nC"},
      {"two CRs are two line ends", {}, {{Kind::kReceived, "A\r\rB"}}, "A\n\nB"},
      {"control characters are shown, not obeyed",
       {},
       {{Kind::kReceived, std::string("x\x07y\x1b\x7f\tz", 7)}},
       "x<07>y<1B><7F>\tz"},
      {"a sent line and a note stand on lines of their own",
       {},
       {{Kind::kReceived, "PART"},
        {Kind::kSent, "*IDN?"},
        {Kind::kNote, "Connected"},
        {Kind::kReceived, "OK\r\n"}},
       "PART\n> *IDN?\n*** Connected\nOK\n"},
      {"hex: sixteen bytes a line, and a line of the tester ends one",
       {true, false},
       {{Kind::kReceived, std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a", 11)},
        {Kind::kReceived, "0123456789"}},
       "00 01 02 03 04 05 06 07 08 09 0A\n30 31 32 33 34 35 36 37 38 39"},
      {"hex: a full line wraps",
       {true, false},
       {{Kind::kReceived, std::string(17, 'A')}},
       "41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41\n41"},
      {"timestamps begin each line",
       {false, true},
       {{Kind::kReceived, "A\r\nB"}, {Kind::kSent, "C"}},
       "[01:02:03.004] A\n[01:02:03.004] B\n[01:02:03.004] > C\n"},
  };
  const auto time = milliseconds(((1 * 60 + 2) * 60 + 3) * 1000 + 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalLog log;
    (void)log.SetView(c.view);
    std::string appended;
    for (const Add& add : c.adds) appended += log.Add(add.kind, add.bytes, time);
    EXPECT_EQ(c.shown, appended) << "appended piece by piece";
    EXPECT_EQ(c.shown, log.Render()) << "drawn whole";
  }
}

TEST(TerminalLogTest, ChangingTheViewDrawsTheWholeLogAgain) {
  TerminalLog log;
  (void)log.Add(Kind::kReceived, "AB\r\n", milliseconds(0));
  EXPECT_EQ("41 42 0D 0A\n", log.SetView({true, false}));
  EXPECT_EQ("AB\n", log.SetView({}));
  // What comes after a change of view goes on where the new drawing ended.
  TerminalLog partial;
  (void)partial.Add(Kind::kReceived, "AB", milliseconds(0));
  std::string shown = partial.SetView({true, false});
  shown += partial.Add(Kind::kReceived, "C", milliseconds(0));
  EXPECT_EQ("41 42 43", shown);
  EXPECT_EQ(partial.Render(), shown);
}

TEST(TerminalLogTest, KeepsTheMostRecentBytesWithinItsLimit) {
  TerminalLog log(4096);
  // One byte at a time must not grow the log past the limit either.
  for (int i = 0; i < 10000; ++i) (void)log.Add(Kind::kReceived, "x", milliseconds(0));
  EXPECT_LT(log.entries().size() * (sizeof(TerminalLog::Entry) + 1), 4096u + 64u);
  EXPECT_EQ(10000u, log.entries().size() + log.dropped_bytes());
  log.Clear();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(0u, log.dropped_bytes());
  EXPECT_EQ("", log.Render());
}

TEST(TerminalLogTest, TheSavedLogHasCrLfLineEnds) {
  TerminalLog log;
  (void)log.Add(Kind::kReceived, "A\nB\r", milliseconds(0));
  (void)log.Add(Kind::kNote, "done", milliseconds(0));
  EXPECT_EQ("A\r\nB\r\n*** done\r\n", log.SavedText());
}

TEST(TerminalLogTest, LineEndingsByName) {
  for (const LineEnding ending : kLineEndings) {
    EXPECT_EQ(ending, ParseLineEnding(LineEndingName(ending)));
  }
  EXPECT_EQ("\r", LineEndingBytes(LineEnding::kCr));
  EXPECT_EQ("\n", LineEndingBytes(LineEnding::kLf));
  EXPECT_EQ("\r\n", LineEndingBytes(LineEnding::kCrLf));
  EXPECT_EQ(std::nullopt, ParseLineEnding("CRLF"));
}

}  // namespace
}  // namespace t7366
