/*
 * Tests DiffTestSets, which compares two test sets and reports each row that differs: its kind,
 * its old and new row numbers and the fields that changed, along with differences in the set's own
 * values. Cases build rows with the step fixture's Numbered and Step helpers and wrap them with
 * SetOf. Each result is turned into a one-line-per-row Summary and compared with an expected text.
 * Other tests check that the row differences carry their records and still read them after
 * KeepRecords, that damaged records compare as one field, that a tiny alignment budget falls back
 * to pairing by text, and that a large set stays fine-grained.
 */
#include "compare/set_diff.h"

#include <gtest/gtest.h>

#include <sstream>

#include "compare/step_fixture.h"

namespace t7366 {
namespace {

using test::Flags;
using test::Numbered;
using test::SetOf;
using test::Step;

// Rows 0 to count-1 from the fixture's Numbered, so every row differs from the others; a count of
// 0 or less gives an empty list.
std::vector<std::string> NumberedRows(int count) {
  std::vector<std::string> rows;
  for (int i = 0; i < count; ++i) rows.push_back(Numbered(i));
  return rows;
}

// A difference in one line per row, for tables of cases: "changed 3>4 name",
// "added >5", "removed 2>", "moved 1>7", "header added >0"; a changed step
// found elsewhere reads "changed*".
std::string Summary(const TestSetDiff& diff) {
  std::ostringstream out;
  for (const RowDiff& row : diff.rows) {
    if (row.header) out << "header ";
    switch (row.kind) {
      case RowDiffKind::kAdded:
        out << "added";
        break;
      case RowDiffKind::kRemoved:
        out << "removed";
        break;
      case RowDiffKind::kMoved:
        out << "moved";
        break;
      case RowDiffKind::kChanged:
        // Only a changed row carries the asterisk for moved, which tells a step changed and moved
        // apart from one changed in place.
        out << "changed" << (row.moved ? "*" : "");
        break;
    }
    out << ' ';
    // A negative row number is left blank, so an added row reads "added >5" and a removed one
    // "removed 2>".
    if (row.old_row >= 0) out << row.old_row;
    out << '>';
    if (row.new_row >= 0) out << row.new_row;
    // Each field prints as its FieldKind's integer and its index, the same token Field builds for
    // expected summaries.
    for (const FieldRef& field : row.fields) {
      out << ' ' << static_cast<int>(field.kind) << ':' << field.index;
    }
    out << '\n';
  }
  return out.str();
}

// Expected summaries use this instead of spelled-out numbers, so they follow the enum's values.
std::string Field(FieldKind kind, int index) {
  return std::to_string(static_cast<int>(kind)) + ':' + std::to_string(index);
}

TEST(SetDiffTest, RowsAddedRemovedMovedAndChanged) {
  // Group header records, put among the steps by the header cases; Summary prefixes their rows
  // with "header".
  const std::string cable = NewStepRecord(kCable);
  const std::string air = NewStepRecord(kAir);
  const std::vector<std::string> ten = NumberedRows(10);
  // Copies the ten numbered rows and applies the edit to the copy, so every case starts from the
  // same list.
  auto with = [&](auto edit) {
    std::vector<std::string> rows = ten;
    edit(rows);
    return rows;
  };
  auto at = [](std::vector<std::string>& rows, int i) {
    return rows.begin() + static_cast<std::ptrdiff_t>(i);
  };
  const std::string rf = Field(FieldKind::kSetting, kRfLevel);
  struct Case {
    const char* what;
    std::vector<std::string> old_rows, new_rows;
    std::string summary;
  };
  const Case cases[] = {
      {"identical", ten, ten, ""},
      {"both empty", {}, {}, ""},
      {"all added", {}, NumberedRows(2), "added >0\nadded >1\n"},
      {"all removed", NumberedRows(2), {}, "removed 0>\nremoved 1>\n"},
      {"one inserted near the top", ten, with([&](auto& r) {
         // The insert shifts rows 1 to 9 down by one, yet only the new row is reported, because
         // the rest are still matched.
         r.insert(at(r, 1), Step({"New", Flags({1})}));
       }),
       "added >1\n"},
      {"one removed", ten, with([&](auto& r) { r.erase(at(r, 4)); }), "removed 4>\n"},
      {"one moved down", ten, with([&](auto& r) {
         // Taken out at 2 and put back at index 7 of the nine left, the row ends at new row 7 and
         // is reported as one move.
         const std::string row = r[2];
         r.erase(at(r, 2));
         r.insert(at(r, 7), row);
       }),
       "moved 2>7\n"},
      {"one changed in place", ten, with([&](auto& r) {
         // The expected line lists only the RF level, so this record differs from Numbered(5) in
         // that setting alone.
         r[5] = Step({"Step 5", Flags({0, 8}), {{kRfLevel, "-70.0"}, {kWaitTime, "5"}}});
       }),
       "changed 5>5 " + rf + "\n"},
      {"one renamed", ten, with([&](auto& r) {
         // Only the name differs, so the row is still paired in place and reported as a name
         // change.
         r[5] = Step({"Renamed", Flags({0, 8}), {{kRfLevel, "-60.0"}, {kWaitTime, "5"}}});
       }),
       "changed 5>5 " + Field(FieldKind::kName, 0) + "\n"},
      {"one moved and changed", ten, with([&](auto& r) {
         r.erase(at(r, 1));
         // Put back at index 8 with one extra flag, the step is paired with old row 1 and reported
         // as changed*, with option 14 as its only field.
         r.insert(at(r, 8),
                  Step({"Step 1", Flags({0, 8, 14}), {{kRfLevel, "-60.0"}, {kWaitTime, "1"}}}));
       }),
       "changed* 1>8 " + Field(FieldKind::kOption, 14) + "\n"},
      {"a removed step stays where it was among changed ones", ten, with([&](auto& r) {
         // Rows 3 and 5 lose option 8 and their settings, and row 4 goes; the removal is listed
         // between the two changes in old order, and old row 5 is now new row 4.
         r[3] = Step({"Step 3", Flags({0})});
         r.erase(at(r, 4));
         r[4] = Step({"Step 5", Flags({0})});
       }),
       "changed 3>3 " + Field(FieldKind::kOption, 8) + " " + Field(FieldKind::kSetting, kRfLevel) +
           " " + Field(FieldKind::kSetting, kWaitTime) + "\nremoved 4>\nchanged 5>4 " +
           Field(FieldKind::kOption, 8) + " " + Field(FieldKind::kSetting, kRfLevel) + " " +
           Field(FieldKind::kSetting, kWaitTime) + "\n"},
      {"a step replaced by an unrelated one", ten, with([&](auto& r) {
         // A step with nothing in common with the one it replaces is not paired: it shows as a
         // removal and an addition at the same place.
         r[6] = Step({"Other", Flags({1, 20}), {{kRepeatFactor, "3"}}, {{6, "Q"}}});
       }),
       "removed 6>\nadded >6\n"},
      {"group headers",
       [&] {
         // The old list opens with a cable header, and the new one has none there but an air
         // header at index 5; the two headers are reported as removed and added.
         std::vector<std::string> rows = ten;
         rows.insert(rows.begin(), cable);
         return rows;
       }(),
       with([&](auto& r) { r.insert(at(r, 5), air); }), "header removed 0>\nheader added >5\n"},
      {"a header moved",
       [&] {
         // The same cable header, at the top of the old list and at index 5 of the new one, is
         // reported as one moved header row.
         std::vector<std::string> rows = ten;
         rows.insert(rows.begin(), cable);
         return rows;
       }(),
       with([&](auto& r) { r.insert(at(r, 5), cable); }), "header moved 0>5\n"},
  };
  // Every case must align finely, and same() must hold exactly when the summary is empty.
  for (const Case& c : cases) {
    const TestSetDiff diff = DiffTestSets(SetOf(c.old_rows), SetOf(c.new_rows));
    EXPECT_FALSE(diff.coarse) << c.what;
    EXPECT_EQ(c.summary, Summary(diff)) << c.what;
    EXPECT_EQ(c.summary.empty(), diff.same()) << c.what;
  }
}

TEST(SetDiffTest, RecordsOfTheRowsAreGiven) {
  std::vector<std::string> old_rows = NumberedRows(4);
  std::vector<std::string> new_rows = old_rows;
  new_rows[2] = Step({"Step 2", Flags({0})});
  // A damaged record appended as new row 4; its row difference is an addition with an empty old
  // record.
  new_rows.push_back(test::W("damaged·"));
  TestSetState old_set = SetOf(old_rows);
  TestSetState new_set = SetOf(new_rows);
  const TestSetDiff diff = DiffTestSets(old_set, new_set);
  ASSERT_EQ(2u, diff.rows.size());
  EXPECT_EQ(old_rows[2], diff.rows[0].old_record);
  EXPECT_EQ(new_rows[2], diff.rows[0].new_record);
  EXPECT_EQ("", diff.rows[1].old_record);
  EXPECT_EQ(new_rows[4], diff.rows[1].new_record);
  EXPECT_EQ(4, diff.old_row_count);
  EXPECT_EQ(5, diff.new_row_count);

  // Kept, the difference no longer needs the sets.
  std::vector<std::string> store;
  // Both sets are reset before the reads, so the kept copy must still give the texts of old row 2
  // and of the damaged row.
  TestSetDiff kept = diff;
  KeepRecords(kept, store);
  old_set = TestSetState();
  new_set = TestSetState();
  EXPECT_EQ(Numbered(2), kept.rows[0].old_record);
  EXPECT_EQ(test::W("damaged·"), kept.rows[1].new_record);
}

TEST(SetDiffTest, DamagedRecordsAreComparedWhole) {
  // Records that are not whole steps compare as one kRecord field, index 0.
  const std::string record = Field(FieldKind::kRecord, 0);
  struct Case {
    std::string old_row, new_row, summary;
  };
  const Case cases[] = {
      // The text before the first middle dot reads as the name.
      {test::W("broken·1"), test::W("broken·2"), "changed 0>0 " + record + "\n"},
      {test::W("Same\t\t\t\t\t·01x•"), test::W("Same\t\t\t\t\t·01y•"),
       "changed 0>0 " + record + "\n"},
      {test::W("Same\t\t\t\t\t·01•"), Step({"Same", Flags({1})}), "changed 0>0 " + record + "\n"},
      // Damaged records have no content to pair them by.
      {test::W("x·1"), test::W("y·1"), "removed 0>\nadded >0\n"},
  };
  for (const Case& c : cases) {
    // Each set puts an identical Numbered(1) after the case's row, so the case's row is row 0 on
    // both sides and is the only one that can differ.
    const TestSetState old_set = SetOf({c.old_row, Numbered(1)});
    const TestSetState new_set = SetOf({c.new_row, Numbered(1)});
    // The old record is converted from CP1252 to UTF-8 for the failure message.
    EXPECT_EQ(c.summary, Summary(DiffTestSets(old_set, new_set))) << Cp1252ToUtf8(c.old_row);
  }
}

// A copy of a set compares as the same; after that, only the set's own values change, so no row
// differs.
TEST(SetDiffTest, TheTestSetsOwnValues) {
  TestSetState a = SetOf(NumberedRows(3));
  TestSetState b = a;
  EXPECT_TRUE(DiffTestSets(a, b).same());
  b.name = "Plan B";
  b.model = kModel7250R;
  b.system = kSystem1800;
  b.mcc = 263;
  b.mnc = 2;
  const TestSetDiff diff = DiffTestSets(a, b);
  ASSERT_EQ(5u, diff.set_values.size());
  EXPECT_TRUE(diff.rows.empty());
  // The expected old texts are what SetOf gives; for example, an MNC of 2 reads "02".
  const std::pair<std::string, std::string> expected[] = {
      {"Plan", "Plan B"}, {"7150", "7250R"}, {"850/900", "1800"}, {"262", "263"}, {"01", "02"}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(expected[i].first, diff.set_values[i].old_text);
    EXPECT_EQ(expected[i].second, diff.set_values[i].new_text);
  }
  // The entries come in a fixed order, name first and MNC last.
  EXPECT_EQ(SetValue::kName, diff.set_values[0].value);
  EXPECT_EQ(SetValue::kMnc, diff.set_values[4].value);
}

TEST(SetDiffTest, SetsWithLittleInCommonArePairedByText) {
  // Two halves swapped and a step changed: with no work allowed for an
  // alignment, rows of the same text are paired in order.
  std::vector<std::string> old_rows = NumberedRows(20);
  // The new list is old rows 10 to 19 followed by 0 to 9, and new row 15, old row 5, is changed.
  std::vector<std::string> new_rows(old_rows.begin() + 10, old_rows.end());
  new_rows.insert(new_rows.end(), old_rows.begin(), old_rows.begin() + 10);
  new_rows[15] = Step({"Step 5", Flags({0, 8, 14}), {{kRfLevel, "-60.0"}, {kWaitTime, "5"}}});
  DiffOptions options;
  // A work budget of 1 leaves the alignment no room, so the diff is marked coarse.
  options.alignment.work = 1;
  const TestSetDiff diff = DiffTestSets(SetOf(old_rows), SetOf(new_rows), options);
  EXPECT_TRUE(diff.coarse);
  std::string expected;
  // Old rows 0 to 9 are now at 10 to 19, each reported as moved by ten, except row 5, which reads
  // changed* with option 14.
  for (int i = 0; i < 10; ++i) {
    if (i == 5) {
      expected += "changed* 5>15 " + Field(FieldKind::kOption, 14) + "\n";
    } else {
      expected += "moved " + std::to_string(i) + ">" + std::to_string(i + 10) + "\n";
    }
  }
  // The longest series of rows in order is the second half, which stays;
  // the first half moved, and its changed step is found by its name.
  EXPECT_EQ(expected, Summary(diff));
}

TEST(SetDiffTest, ALargeSetWithScatteredChanges) {
  std::vector<std::string> old_rows = NumberedRows(20'000);
  std::vector<std::string> new_rows = old_rows;
  int changed = 0;
  // Starting at row 100 and stepping by 200 gives 100 changed rows out of 20,000.
  for (std::size_t i = 100; i < new_rows.size(); i += 200) {
    new_rows[i] = Step({"Step " + std::to_string(i),
                        Flags({0, 8, 14}),
                        {{kRfLevel, "-60.0"}, {kWaitTime, std::to_string(i % 10)}}});
    ++changed;
  }
  // The erase comes after the changes, so the changed rows keep their old indexes and sit one row
  // lower in the new list.
  new_rows.erase(new_rows.begin() + 7);
  const TestSetDiff diff = DiffTestSets(SetOf(old_rows), SetOf(new_rows));
  EXPECT_FALSE(diff.coarse);
  ASSERT_EQ(static_cast<std::size_t>(changed) + 1, diff.rows.size());
  // Row 7 comes before every changed row, so the removal is the first entry.
  EXPECT_EQ(RowDiffKind::kRemoved, diff.rows[0].kind);
  for (std::size_t k = 1; k < diff.rows.size(); ++k) {
    EXPECT_EQ(RowDiffKind::kChanged, diff.rows[k].kind);
    EXPECT_FALSE(diff.rows[k].moved);
    // No changed row counts as moved; each is paired in place, one row up because of the removal.
    EXPECT_EQ(diff.rows[k].old_row, diff.rows[k].new_row + 1);
  }
}

}  // namespace
}  // namespace t7366
