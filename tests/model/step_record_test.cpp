/*
 * Tests the text layout of a stored test-step record through its public helpers: a name ended by
 * five TABs and a middle dot, a flag string of '0' and '1' characters, a bullet, settings each
 * ended by a middle dot, then a bullet and the texts. Composing, decoding, matching and repairing
 * are checked against each other on this one layout. Field accessors are checked on missing or
 * unterminated fields, and header rows for the three test groups are told apart from step rows.
 */
#include "model/step_record.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "support/literals.h"

namespace t7366 {
namespace {

using test::W;

// Kinds 1 to 3 give group header rows whose caption is padded to 46 characters, followed by five
// TABs and "$$$". Kind 0 gives a bare new step, and the other kinds tried here, 4 and -1, give an
// empty string.
TEST(StepRecordTest, NewStepRecordsAndHeaders) {
  EXPECT_EQ(W("New Test\t\t\t\t\t·•••"), NewStepRecord(0));
  EXPECT_EQ("-------------- CABLE Test Group --------------\t\t\t\t\t$$$", NewStepRecord(1));
  EXPECT_EQ("--------------- AIR Test Group ---------------\t\t\t\t\t$$$", NewStepRecord(2));
  EXPECT_EQ("------------- COUPLER Test Group -------------\t\t\t\t\t$$$", NewStepRecord(3));
  EXPECT_EQ("", NewStepRecord(4));
  EXPECT_EQ("", NewStepRecord(-1));
  for (int kind = 1; kind <= 3; ++kind) {
    EXPECT_EQ(46u, GroupHeaderCaption(kind).size());
    EXPECT_EQ(kind, GroupHeaderKind(NewStepRecord(kind)));
    EXPECT_TRUE(IsHeaderRow(NewStepRecord(kind)));
  }
  // A row with the header ending but an unknown caption still counts as a header, but its kind is
  // 0, so callers must not take "header" to mean "one of the three groups".
  EXPECT_EQ(0, GroupHeaderKind("something\t\t\t\t\t$$$"));
  EXPECT_TRUE(IsHeaderRow("something\t\t\t\t\t$$$"));
  EXPECT_FALSE(IsHeaderRow(NewStepRecord(0)));
}

// Field n counts from 1 and is the text before the n-th middle dot. A list with fewer terminators
// than n gives an empty string rather than failing.
TEST(StepRecordTest, GetStepText) {
  struct Case {
    std::string list;
    int n;
    std::string expected;
  };
  const Case cases[] = {
      {"", 1, ""},
      {W("a·b·"), 1, "a"},
      {W("a·b·"), 2, "b"},
      {W("a·b·"), 3, ""},  // fewer terminators than n
      {W("··x·"), 3, "x"},
      {W("••"), 1, ""},  // a bare new step's texts: no terminator yet
      {W("••x·"), 1, W("••x")},
      {W("a·b"), 2, ""},  // an unterminated tail is not a field
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, GetStepText(c.list, c.n)) << Cp1252ToUtf8(c.list) << " n=" << c.n;
  }
}

// Writing field n pads with empty terminated fields up to n and terminates an unterminated tail
// first. For example, "" with n=3 gives two empty fields, then "x·". Each case then reads its
// value back, so Set and Get must number fields alike.
TEST(StepRecordTest, SetStepText) {
  struct Case {
    std::string list;
    int n;
    std::string value;
    std::string expected;
  };
  const Case cases[] = {
      {"", 3, "x", W("··x·")},
      {W("a·b·c·"), 2, "XYZ", W("a·XYZ·c·")},
      {W("a·b·c·"), 1, "", W("·b·c·")},
      {W("••"), 1, "t", W("t·")},       // the bullets of a bare step are field 1
      {W("••"), 2, "t", W("••·t·")},    // writing a higher field terminates field 1
      {W("a·b"), 3, "z", W("a·b·z·")},  // the tail becomes field 2
      {W("a·"), 1, "line\nbreak", W("line\nbreak·")},
  };
  for (const auto& c : cases) {
    std::string list = c.list;
    SetStepText(list, c.n, c.value);
    EXPECT_EQ(c.expected, list) << Cp1252ToUtf8(c.list) << " n=" << c.n;
    EXPECT_EQ(c.value, GetStepText(list, c.n));
  }
}

// Positions are 0-based indices into the flag string. Setting 27 on an empty string writes '0' at
// positions 0 to 26 and '1' at 27, 28 characters in all. Reading past the end gives false rather
// than an error.
TEST(StepRecordTest, OptionFlags) {
  std::string flags;
  SetOptionFlag(flags, 27);
  EXPECT_EQ(std::string(27, '0') + "1", flags);
  EXPECT_TRUE(GetOptionFlag(flags, 27));
  EXPECT_FALSE(GetOptionFlag(flags, 30));
  EXPECT_FALSE(GetOptionFlag(flags, 0));
  SetOptionFlag(flags, 3);
  EXPECT_EQ("0001" + std::string(23, '0') + "1", flags);
  // Setting one past the end grows the string by exactly one character, 28 to 29.
  SetOptionFlag(flags, 28);
  EXPECT_EQ(29u, flags.size());
  EXPECT_FALSE(GetOptionFlag("", 0));
}

// Together, the five position tables and the single TX slot position must claim each of positions
// 0 to 38 exactly once, so no two options share a flag character and none is left over.
TEST(StepRecordTest, FlagPositionsCoverEveryPositionOnce) {
  std::array<int, 39> seen{};
  for (int p : kCallFlagPositions) ++seen[static_cast<std::size_t>(p)];
  for (int p : kReleaseFlagPositions) ++seen[static_cast<std::size_t>(p)];
  for (int p : kFailFlagPositions) ++seen[static_cast<std::size_t>(p)];
  for (int p : kMeasFlagPositions) ++seen[static_cast<std::size_t>(p)];
  for (int p : kBcchFlagPositions) ++seen[static_cast<std::size_t>(p)];
  ++seen[kTxSlotFlagPosition];
  for (std::size_t p = 0; p < seen.size(); ++p) EXPECT_EQ(1, seen[p]) << "position " << p;
}

// Rows 0 to 19 map to the same numbers, while rows from 20 on map ten higher (20 to 29, 22 to 31).
// Numbers in the gap, such as 25, or past 31 have no row and give -1.
TEST(StepRecordTest, TchRowsAndNumbers) {
  const std::pair<int, int> cases[] = {{0, 0}, {19, 19}, {20, 29}, {22, 31}};
  for (const auto& [row, number] : cases) {
    EXPECT_EQ(number, TchRowToNumber(row));
    EXPECT_EQ(row, TchNumberToRow(number));
  }
  EXPECT_EQ(-1, TchNumberToRow(25));
  EXPECT_EQ(-1, TchNumberToRow(32));
}

// Composing turns double quotes in the name and texts into apostrophes, so a stored record never
// carries a double quote. Header and new-step rows yield no flags.
TEST(StepRecordTest, ComposedRecordHasTheStoredLayoutAndNoDoubleQuotes) {
  StepRecordParts parts;
  parts.name = "Say \"hi\"";
  SetOptionFlag(parts.flags, 1);
  parts.settings[0] = "-60.0";
  parts.settings[7] = "3";
  parts.texts = W("••q\"·");
  const std::string record = ComposeStepRecord(parts);
  // Setting 0 is followed by its terminator and six empty fields, which makes seven middle dots
  // before "3". Setting 7's dot and empty setting 8's dot follow, so all nine settings are written
  // even when unset.
  EXPECT_EQ(W("Say 'hi'\t\t\t\t\t·01•-60.0·······3··•••q'·"), record);
  EXPECT_EQ("01", RecordFlags(record));
  EXPECT_EQ("Say 'hi'", RowCaption(record));
  EXPECT_EQ("", RecordFlags(NewStepRecord(1)));
  EXPECT_EQ("", RecordFlags(NewStepRecord(0)));
}

// A match must hold only when composing the view would give exactly this record. Each change below
// must break the match with the original while still matching its own composed record.
TEST(StepRecordTest, RecordMatchesExactlyWhenComposingWouldGiveTheRecord) {
  StepRecordParts parts;
  parts.name = "Say \"hi\"";
  parts.flags = "0101";
  parts.settings = {"-60.0", "", "5", " 0 ", " 5 ", "", "", "", "1"};
  parts.texts = W("••a·b·");
  const std::string record = ComposeStepRecord(parts);
  auto view_of = [](const StepRecordParts& p) {
    StepRecordView view;
    view.name = p.name;
    view.flags = p.flags;
    for (std::size_t i = 0; i < view.settings.size(); ++i) view.settings[i] = p.settings[i];
    view.texts = p.texts;
    return view;
  };
  EXPECT_TRUE(RecordMatches(record, view_of(parts)));
  struct Change {
    const char* label;
    void (*apply)(StepRecordParts&);
  };
  const Change changes[] = {
      {"name", [](StepRecordParts& p) { p.name = "Say 'hi'!"; }},
      {"flags shorter", [](StepRecordParts& p) { p.flags = "010"; }},
      {"setting moved",
       [](StepRecordParts& p) {
         // The same text at a different index must not match, so settings are compared by
         // position, not by content.
         p.settings = {"", "-60.0", "5", " 0 ", " 5 "};
       }},
      {"texts longer", [](StepRecordParts& p) { p.texts += "x"; }},
      {"texts empty", [](StepRecordParts& p) { p.texts.clear(); }},
  };
  for (const auto& change : changes) {
    StepRecordParts changed = parts;
    change.apply(changed);
    EXPECT_FALSE(RecordMatches(record, view_of(changed))) << change.label;
    EXPECT_TRUE(RecordMatches(ComposeStepRecord(changed), view_of(changed))) << change.label;
  }
  // Neither a new step record nor an empty string matches the filled view.
  EXPECT_FALSE(RecordMatches(NewStepRecord(0), view_of(parts)));
  EXPECT_FALSE(RecordMatches("", view_of(parts)));
}

// The split the window loads a row with and the compiler's test host reads
// it by: well-formed records and the ways a damaged one degrades.
TEST(StepRecordTest, DecodeStepRecordSplitsARowAsTheWindowLoadsIt) {
  struct Case {
    const char* what;
    std::string record;  // UTF-8
    std::string name, flags;
    std::array<std::string, kSettingCount> settings;
    std::string texts;  // UTF-8
  };
  // Decoding never fails. With no middle dot, the leading text is taken as flags. With no bullet
  // after the flags, settings and texts stay empty. A bullet ends the settings only right after a
  // terminator. Elsewhere a setting runs to the next middle dot, bullets included, and an
  // unterminated tail becomes the texts.
  const std::vector<Case> cases = {
      {"stored step",
       "Call\t\t\t\t\t·0101•-60.0··5· 0 · 5 ····1·•a·b·",
       "Call",
       "0101",
       {"-60.0", "", "5", " 0 ", " 5 ", "", "", "", "1"},
       "a·b·"},
      {"new step record", "New Test\t\t\t\t\t·•••", "New Test", "", {}, "••"},
      {"settings section ends early", "A·1•x·•t·", "A", "1", {"x"}, "t·"},
      {"setting cut short", "A·1•x·y", "A", "1", {"x"}, "y"},
      {"a setting runs to the next middle dot", "A·1•x·y•t·", "A", "1", {"x", "y•t"}, ""},
      {"no bullet after the flags", "A·0011", "A", "0011", {}, ""},
      {"no middle dot: flags from the start", "A•x", "", "A", {}, "x"},
      {"bullet first", "•1•x·•t", "", "", {"1•x"}, "t"},
      {"five TABs end every field", "A\t\t\t\t\t·•x\t\t\t\t\t·•", "A", "", {"x"}, ""},
      {"empty", "", "", "", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string record = W(c.record);
    const StepRecordView parts = DecodeStepRecord(record);
    EXPECT_EQ(W(c.name), parts.name);
    EXPECT_EQ(c.flags, parts.flags);
    for (std::size_t i = 0; i < c.settings.size(); ++i) {
      EXPECT_EQ(W(c.settings[i]), parts.settings[i]) << i;
    }
    EXPECT_EQ(W(c.texts), parts.texts);
  }
}

// With both flags set, the expected answer is kBcchThirdBand, the first BCCH flag found. A record
// with no set BCCH flag, a new step record without flags and an empty string each give -1.
TEST(StepRecordTest, RecordBcchOptionIsTheFirstBcchFlag) {
  std::string flags;
  SetOptionFlag(flags, kBcchFlagPositions[kBcchGsm1900]);
  SetOptionFlag(flags, kBcchFlagPositions[kBcchThirdBand]);
  EXPECT_EQ(kBcchThirdBand, RecordBcchOption(W("A·") + flags + W("•")));
  EXPECT_EQ(-1, RecordBcchOption(W("A·0000•")));
  EXPECT_EQ(-1, RecordBcchOption(NewStepRecord(kCable)));
  EXPECT_EQ(-1, RecordBcchOption(""));
}

// Each case checks three things: that the function reports whether it changed the record, that the
// record ends up as expected, and that a second call changes nothing.
TEST(StepRecordTest, RepairStepNameMakesNamesWithSeparatorsWhole) {
  // Records as the reader gives them: five TABs before the first middle dot.
  struct Case {
    const char* record;
    const char* repaired;  // nullptr: left alone
  };
  const Case cases[] = {
      {"Name\t\t\t\t\t·01•-60.0·········•a·", nullptr},
      {"New Test\t\t\t\t\t·•••", nullptr},
      // A name typed with middle dots, saved and read back.
      {"Na\t\t\t\t\t·me\t\t\t\t\t·01•-60.0·········•a·", "Name\t\t\t\t\t·01•-60.0·········•a·"},
      {"a\t\t\t\t\t·b·c\t\t\t\t\t·1•", "abc\t\t\t\t\t·1•"},
      {"A\t\t\t\t\t·01\t\t\t\t\t·1•x·", "A01\t\t\t\t\t·1•x·"},
      // Bullets in the name, before and after a middle dot.
      {"Na•me\t\t\t\t\t·1•x·", "Name\t\t\t\t\t·1•x·"},
      {"N•a\t\t\t\t\t·m•e\t\t\t\t\t·1•", "Name\t\t\t\t\t·1•"},
      // Shapes that cannot be told apart are left to the step loader.
      {"A\t\t\t\t\t·xyz•", nullptr},
      {"A\t\t\t\t\t·x\t\t\t\t\t·y•", nullptr},
      {"abc·def", nullptr},
      {"------------- COUPLER Test Group -------------\t\t\t\t\t$$$", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    std::string record = W(c.record);
    const std::string expected = W(c.repaired != nullptr ? c.repaired : c.record);
    // The return value must be true exactly for the cases with a repaired form, and false for
    // every shape left alone.
    EXPECT_EQ(c.repaired != nullptr, RepairStepName(record)) << c.record;
    EXPECT_EQ(expected, record) << c.record;
    EXPECT_FALSE(RepairStepName(record)) << "a repaired record stays as it is: " << c.record;
  }
}

}  // namespace
}  // namespace t7366
