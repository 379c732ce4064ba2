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

// One call to TerminalLog::Add: the kind and the raw bytes passed with it.
struct Add {
  Kind kind;
  std::string bytes;
};

// What the view shows after an update.
void Apply(std::string& view, const ViewUpdate& update) {
  // Each update removes that many characters from the end of the shown text, which is the
  // provisional tail, before appending its text. The assert stops an update from removing more
  // than is shown.
  ASSERT_LE(update.remove, view.size());
  view.erase(view.size() - update.remove);
  view += update.text;
}

TEST(TerminalLogTest, AHexLineShowsTheCharactersBesideTheBytes) {
  // A hex line is 16 columns of three characters less the last space, 47 in all, then two spaces
  // and the characters. "AT\r\n" fills 4 × 3 − 1 = 11 columns, so 36 spaces pad it to 47. An empty
  // line is 47 spaces plus the two-space gap.
  const std::string pad(36, ' ');
  EXPECT_EQ("41 54 0D 0A" + pad + "  AT..", HexLine("AT\r\n"));
  EXPECT_EQ("30 31 32 33 34 35 36 37 38 39 41 42 43 44 45 46  0123456789ABCDEF",
            HexLine("0123456789ABCDEF"));
  // Control bytes, DEL, the no-break space and the bytes 0x80 to 0x9F are
  // dots; the other Windows-1252 letters stand as they are.
  EXPECT_EQ("00 7F A0 A1 FF 95 80 20" + std::string(24, ' ') + "  ...\xA1\xFF.. ",
            HexLine(std::string("\x00\x7F\xA0\xA1\xFF\x95\x80 ", 8)));
  EXPECT_EQ(std::string(47, ' ') + "  ", HexLine(""));
}

// Each case must look the same three ways: replayed update by update, drawn whole by Render, and
// as the final pieces followed by the provisional tail.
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
       HexLine(std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a", 11)) + "\n" +
           HexLine("0123456789")},
      {"hex: a full line wraps",
       {true, false},
       {{Kind::kReceived, std::string(17, 'A')}},
       HexLine(std::string(16, 'A')) + "\n" + HexLine("A")},
      {"hex: a line grows over several reads and ends before a sent line",
       {true, true},
       {{Kind::kReceived, "O"}, {Kind::kReceived, "K"}, {Kind::kSent, "X"}},
       "[01:02:03.004] " + HexLine("OK") + "\n[01:02:03.004] > X\n"},
      {"timestamps begin each line",
       {false, true},
       {{Kind::kReceived, "A\r\nB"}, {Kind::kSent, "C"}},
       "[01:02:03.004] A\n[01:02:03.004] B\n[01:02:03.004] > C\n"},
  };
  // This is 1 h 2 min 3 s 4 ms, which shows as [01:02:03.004].
  const auto time = milliseconds(((1 * 60 + 2) * 60 + 3) * 1000 + 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log is still empty, so the redraw returned by SetView is not needed.
    TerminalLog log;
    (void)log.SetView(c.view);
    std::string view;
    std::string final;
    for (const Add& add : c.adds) {
      const ViewUpdate update = log.Add(add.kind, add.bytes, time);
      Apply(view, update);
      final += update.Final();
    }
    EXPECT_EQ(c.shown, view) << "changed piece by piece";
    EXPECT_EQ(c.shown, log.Render()) << "drawn whole";
    EXPECT_EQ(c.shown, final + log.Provisional()) << "the final pieces and the provisional end";
  }
}

// SetView returns the whole log drawn in the new view. An incomplete hex line stays provisional
// across the switch, so the next Add can replace HexLine("AB") with HexLine("ABC").
TEST(TerminalLogTest, ChangingTheViewDrawsTheWholeLogAgain) {
  TerminalLog log;
  (void)log.Add(Kind::kReceived, "AB\r\n", milliseconds(0));
  EXPECT_EQ(HexLine("AB\r\n") + "\n", log.SetView({true, false}));
  EXPECT_EQ("AB\n", log.SetView({}));
  // What comes after a change of view goes on where the new drawing ended.
  TerminalLog partial;
  (void)partial.Add(Kind::kReceived, "AB", milliseconds(0));
  std::string shown = partial.SetView({true, false});
  EXPECT_EQ(HexLine("AB"), shown);
  Apply(shown, partial.Add(Kind::kReceived, "C", milliseconds(0)));
  EXPECT_EQ(HexLine("ABC"), shown);
  EXPECT_EQ(partial.Render(), shown);
}

// Each update's remove equals the size of the previous provisional text, and Final() is only the
// text before the provisional tail. A note ends the growing hex line, so the note's update makes
// that line final together with the note itself. In text view an update has nothing to remove and
// is final at once.
TEST(TerminalLogTest, AnIncompleteHexLineIsReplacedAsItGrowsAndNeverFinalUntilItEnds) {
  TerminalLog log;
  (void)log.SetView({true, false});
  const ViewUpdate first = log.Add(Kind::kReceived, "AB", milliseconds(0));
  EXPECT_EQ(0u, first.remove);
  EXPECT_EQ(HexLine("AB"), first.text);
  EXPECT_EQ(first.text.size(), first.provisional);
  EXPECT_EQ("", first.Final());
  const ViewUpdate second = log.Add(Kind::kReceived, "C", milliseconds(0));
  EXPECT_EQ(first.text.size(), second.remove);
  EXPECT_EQ(HexLine("ABC"), second.text);
  EXPECT_EQ("", second.Final());
  EXPECT_EQ(HexLine("ABC"), log.Provisional());
  const ViewUpdate note = log.Add(Kind::kNote, "n", milliseconds(0));
  EXPECT_EQ(second.text.size(), note.remove);
  EXPECT_EQ(0u, note.provisional);
  EXPECT_EQ(HexLine("ABC") + "\n*** n\n", note.Final());
  EXPECT_EQ("", log.Provisional());
  // Text shows nothing provisional.
  (void)log.SetView({});
  const ViewUpdate text = log.Add(Kind::kReceived, "D", milliseconds(0));
  EXPECT_EQ(0u, text.remove);
  EXPECT_EQ("D", text.Final());
}

// Each entry counts as its own size plus one byte, so per-entry overhead also counts against the
// 4096 limit. The oldest bytes are dropped, and entries plus dropped bytes always add up to the
// 10000 bytes that were added. Clear also resets the dropped count.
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

// WithCrLf turns each LF into CR LF and leaves a lone CR alone. In the saved log, though, a lone
// CR that arrived from the tester has already ended a line, so it too is saved as CR LF.
TEST(TerminalLogTest, TheSavedLogHasCrLfLineEnds) {
  EXPECT_EQ("a\r\n\r\nb\r", WithCrLf("a\n\nb\r"));
  TerminalLog log;
  (void)log.Add(Kind::kReceived, "A\nB\r", milliseconds(0));
  (void)log.Add(Kind::kNote, "done", milliseconds(0));
  EXPECT_EQ("A\r\nB\r\n*** done\r\n", log.SavedText());
}

// Every entry in kLineEndings must round-trip through its name, and "CRLF" is not a name that
// ParseLineEnding accepts.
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
