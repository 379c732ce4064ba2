/*
 * Tests the script writer. Commands, group names, labels and jumps are added in order and resolved
 * into lines. Each jump becomes a GOTO, numbered relative to its group's name line, or becomes
 * BREak when no suitable label follows in the group. Labels produce no line, single quotes around
 * arguments turn into double quotes, and built files end each line with CR LF. A forward-scanning
 * reference resolver is compared against the library on random record sequences. Further tests
 * cover the one-bit right rotation of the encoded form, its decoding, and how a file's encoding is
 * recognised from its first line.
 */
#include "compiler/script_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace t7366 {
namespace {

using Kind = ScriptRecords::Kind;

// digit is used only by labels and jumps, and text only by commands and names.
struct Rec {
  Kind kind;
  int digit;
  std::string text;
};

Rec Cmd(std::string text) {
  return {Kind::kCommand, 0, std::move(text)};
}
Rec Name(std::string text) {
  return {Kind::kName, 0, std::move(text)};
}
Rec Label(int digit) {
  return {Kind::kLabel, digit, {}};
}
Rec Jump(int digit) {
  return {Kind::kJump, digit, {}};
}

// Replays the records through the Add functions in the given order, since jump resolution depends
// on that order.
ScriptRecords Build(const std::vector<Rec>& recs) {
  ScriptRecords records;
  for (const Rec& r : recs) {
    switch (r.kind) {
      case Kind::kCommand:
        AddCommand(records, r.text);
        break;
      case Kind::kName:
        AddName(records, r.text);
        break;
      case Kind::kLabel:
        AddLabel(records, r.digit);
        break;
      case Kind::kJump:
        AddJump(records, r.digit);
        break;
    }
  }
  return records;
}

// The intermediate records of a set named Final with one CABLE group.
TEST(ScriptFileTest, WorkedTableGivesLabelsJumpNumbersAndBreak) {
  // Trace: "A" is output index 0, and the name line is index 1. Jump(2) is followed at once by
  // Label(2), whose line "CALL:MS:RELease" lands at index 5, and 5 − 1 = 4 gives GOTO 4. Jump(3)
  // has no later label, so it becomes BREak. Encoding 0 leaves the bytes plain.
  const std::vector<Rec> records = {Cmd("A"),
                                    Name("AUTotest:NAME CABLE,'Final'"),
                                    Cmd("CALL:NETWork:TYPE GSM"),
                                    Cmd("CALL:MS"),
                                    Jump(2),
                                    Label(2),
                                    Cmd("CALL:MS:RELease"),
                                    Jump(3)};
  EXPECT_EQ(
      "A\r\n"
      "AUTotest:NAME CABLE,\"Final\"\r\n"
      "CALL:NETWork:TYPE GSM\r\n"
      "CALL:MS\r\n"
      "AUTotest:FAIL:GOTO 4\r\n"
      "CALL:MS:RELease\r\n"
      "AUTotest:FAIL:BREak\r\n",
      BuildScriptBytes(Build(records), 0));
}

struct JumpCase {
  const char* what;
  std::vector<Rec> records;
  std::vector<std::string> lines;
};

TEST(ScriptFileTest, JumpResolution) {
  // A jump targets the first later label in its own group whose digit is at least its own, so
  // digit 0 matches any label. The target is the next line written after that label.
  const std::vector<JumpCase> cases = {
      {"a lower label is passed over and not counted",
       {Name("N"), Jump(2), Label(1), Cmd("x"), Label(2), Cmd("y")},
       {"N", "AUTotest:FAIL:GOTO 3", "x", "y"}},
      {"a jump to 0 takes the next label of any digit",
       {Name("N"), Jump(0), Cmd("x"), Label(3), Cmd("y")},
       {"N", "AUTotest:FAIL:GOTO 3", "x", "y"}},
      {"no label before the next group: break",
       {Name("N"), Jump(1), Cmd("x"), Name("M"), Label(1), Cmd("y")},
       {"N", "AUTotest:FAIL:BREak", "x", "M", "y"}},
      {"numbers restart at every group",
       {Cmd("A"), Name("N"), Cmd("a"), Name("M"), Cmd("b"), Jump(2), Label(2), Cmd("c")},
       {"A", "N", "a", "M", "b", "AUTotest:FAIL:GOTO 3", "c"}},
      {"a label ending a group stands one past its last line",
       {Name("N"), Jump(2), Cmd("x"), Label(2), Name("M"), Jump(2), Cmd("y")},
       {"N", "AUTotest:FAIL:GOTO 3", "x", "M", "AUTotest:FAIL:BREak", "y"}},
      {"a trailing label is dropped",
       {Name("N"), Jump(2), Cmd("x"), Label(2)},
       {"N", "AUTotest:FAIL:GOTO 3", "x"}},
      {"consecutive labels count once",
       {Name("N"), Jump(3), Label(2), Label(3), Cmd("x")},
       {"N", "AUTotest:FAIL:GOTO 2", "x"}},
      {"a command with brackets is no jump",
       {Name("N"), Cmd("AUTotest:QUESTION ,'','Press [2]','',''"), Label(2), Cmd("x")},
       {"N", "AUTotest:QUESTION ,\"\",\"Press [2]\",\"\",\"\"", "x"}},
      {"a jump stays in its group, however long",
       {Cmd("A"), Name("N"), Jump(3), Cmd("x"), Name("M"), Cmd("y"), Label(3), Cmd("z")},
       {"A", "N", "AUTotest:FAIL:BREak", "x", "M", "y", "z"}},
  };
  // Compares the whole resolved line list, so a wrong jump or a leaked label line both fail.
  for (const auto& c : cases) {
    EXPECT_EQ(c.lines, ResolveScriptLines(Build(c.records))) << c.what;
  }
}

// The lines of records resolved the plain way: per group, each jump scans
// the records after it for a label of its digit or higher.
std::vector<std::string> ResolvedByScanning(const std::vector<Rec>& recs) {
  std::vector<std::string> lines;
  long group_line = 0;  // output line number of the group's name line
  for (std::size_t i = 0; i < recs.size(); ++i) {
    const Rec& r = recs[i];
    if (r.kind == Kind::kName) group_line = static_cast<long>(lines.size());
    if (r.kind == Kind::kLabel) continue;
    if (r.kind != Kind::kJump) {
      lines.push_back(ConvertQuotes(r.text));
      continue;
    }
    // line starts at the index the line after this jump will take. Each later non-label record
    // adds one, so at the matching label, line is the index of the label's target line.
    long line = static_cast<long>(lines.size()) + 1;
    std::string resolved = "AUTotest:FAIL:BREak";
    // A name record stops the scan, so a jump never reaches a label in a later group.
    for (std::size_t j = i + 1; j < recs.size() && recs[j].kind != Kind::kName; ++j) {
      if (recs[j].kind == Kind::kLabel && recs[j].digit >= r.digit) {
        // Relative to the group's name line. Before the first name, group_line is 0, so numbers
        // count from the file start.
        resolved = "AUTotest:FAIL:GOTO " + std::to_string(line - group_line);
        break;
      }
      if (recs[j].kind != Kind::kLabel) ++line;
    }
    lines.push_back(resolved);
  }
  return lines;
}

// Jump lines are final only once their label comes; the lines written
// meanwhile are closed up around them. Random record sequences resolve as
// scanning resolves them.
TEST(ScriptFileTest, LinesWrittenAsTheyComeResolveAsScanning) {
  // A fixed seed makes every one of the 2000 rounds repeatable. next(n) takes the upper 24 bits of
  // the state, modulo n.
  std::uint32_t state = 7;
  const auto next = [&state](std::uint32_t n) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % n;
  };
  // Includes an apostrophe inside a quoted argument and a 60-character line.
  const std::vector<std::string> texts = {"CALL:MS", "AUTotest:TEXT NEXT,'','It's','',''", "x",
                                          std::string(60, 'y')};
  for (int round = 0; round < 2000; ++round) {
    std::vector<Rec> recs = {Cmd("A")};
    const std::uint32_t count = next(60);
    for (std::uint32_t k = 0; k < count; ++k) {
      // Of nine outcomes, one adds a name, two add a label, two add a jump and four add a command.
      // Label and jump digits are 0..3.
      switch (next(9)) {
        case 0:
          recs.push_back(Name("AUTotest:NAME CABLE,'N'"));
          break;
        case 1:
        case 2:
          recs.push_back(Label(static_cast<int>(next(4))));
          break;
        case 3:
        case 4:
          recs.push_back(Jump(static_cast<int>(next(4))));
          break;
        default:
          recs.push_back(Cmd(texts[next(4)]));
          break;
      }
    }
    ASSERT_EQ(ResolvedByScanning(recs), ResolveScriptLines(Build(recs))) << "round " << round;
  }
}

// Rotating right by one bit: 65 (01000001) becomes 160 (10100000), and 1 becomes 128. 0 and 255
// map to themselves. Encoding 0 returns the byte unchanged.
TEST(ScriptFileTest, EncodeScriptCharRotatesRightByOneBit) {
  const std::vector<std::pair<int, int>> cases = {{65, 160}, {13, 134},  {10, 5},
                                                  {0, 0},    {255, 255}, {1, 128}};
  for (const auto& [plain, rotated] : cases) {
    EXPECT_EQ(rotated, EncodeScriptChar(static_cast<unsigned char>(plain), 1)) << plain;
    EXPECT_EQ(plain, EncodeScriptChar(static_cast<unsigned char>(plain), 0)) << plain;
  }
}

// "A\r\n" rotates to 160, 134 and 5: 13 becomes 134 and 10 becomes 5.
TEST(ScriptFileTest, RotatedLinesEndWith134And5) {
  const std::string bytes = BuildScriptBytes(Build({Cmd("A")}), 1);
  EXPECT_EQ(std::string("\xA0\x86\x05", 3), bytes);
}

// Decoding gives back every byte value, whatever the length (the bytes are
// rotated eight at a time, the rest one by one).
TEST(ScriptFileTest, DecodingUndoesTheRotationOfEveryByte) {
  // Builds all 256 byte values. Each size takes the last size values, so lengths 0..19 cover runs
  // shorter than, equal to and longer than eight and sixteen bytes.
  std::string plain;
  for (int c = 0; c < 256; ++c) plain += static_cast<char>(c);
  for (std::size_t size = 0; size <= 19; ++size) {
    const std::string piece = plain.substr(plain.size() - size);
    std::string encoded = piece;
    for (char& c : encoded)
      c = static_cast<char>(EncodeScriptChar(static_cast<unsigned char>(c), 1));
    EXPECT_EQ(piece, DecodeScriptBytes(encoded, 1)) << size;
    // Encoding 0 passes the bytes through untouched.
    EXPECT_EQ(encoded, DecodeScriptBytes(encoded, 0)) << size;
  }
  std::string all = plain;
  for (char& c : all) c = static_cast<char>(EncodeScriptChar(static_cast<unsigned char>(c), 1));
  EXPECT_EQ(plain, DecodeScriptBytes(all, 1));
}

TEST(ScriptFileTest, EncodingOfAScriptFileIsToldByItsFirstLine) {
  // A plain first line "A\r\n" means encoding 0, and its rotated form 160, 134, 5 means encoding
  // 1. An empty file, a bare LF, a line with no ending, or a truncated rotated ending all give no
  // encoding.
  const std::vector<std::pair<std::string, std::optional<int>>> cases = {
      {"A\r\nAUTotest:NAME CABLE,\"X\"\r\n", 0},
      {BuildScriptBytes(Build({Cmd("A"), Name("AUTotest:NAME AIR,''")}), 1), 1},
      {std::string("\xA0\x86\x05", 3), 1},
      {"", std::nullopt},
      {"A\n", std::nullopt},
      {"AUTotest", std::nullopt},
      {std::string("\xA0\x86", 2), std::nullopt},
  };
  for (const auto& [bytes, encoding] : cases) {
    EXPECT_EQ(encoding, ScriptFileEncoding(bytes)) << bytes;
  }
}

TEST(ScriptFileTest, QuoteConversion) {
  // Quotes that open or close an argument become double quotes, while the apostrophe in It's
  // stays. A lone quote is converted as well.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"AUTotest:NAME CABLE,'Final'", "AUTotest:NAME CABLE,\"Final\""},
      {"X 'It's here','b'", "X \"It's here\",\"b\""},
      {"X ,'','Hello','',''", "X ,\"\",\"Hello\",\"\",\"\""},
      {"no quotes", "no quotes"},
      {"'", "\""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(out, ConvertQuotes(in)) << in;
}

}  // namespace
}  // namespace t7366
