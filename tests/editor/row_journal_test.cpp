// The row journal: what its readers see, what it keeps and drops, and that
// every command that changes the test list reports exactly its rows.
#include "editor/row_journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "editor/block_commands.h"
#include "editor/file_commands.h"
#include "editor/form_fixture.h"
#include "editor/interlocks.h"
#include "editor/row_mirror.h"
#include "support/temp_dir.h"

namespace t7366 {
namespace {

using test::FormTest;
using test::Header;
using test::Step;

// An entry as "kind first+count", for readable expectations.
std::string Describe(const RowChange& change) {
  // at throws for a kind missing from the map, so an unexpected kind fails the test loudly.
  static const std::map<RowChangeKind, std::string> kNames = {
      {RowChangeKind::kInserted, "inserted"},
      {RowChangeKind::kRemoved, "removed"},
      {RowChangeKind::kChanged, "changed"},
      {RowChangeKind::kReset, "reset"}};
  return kNames.at(change.kind) + " " + std::to_string(change.first) + "+" +
         std::to_string(change.count);
}

// Peeks only: nothing is marked read, so a later call sees the same changes.
std::vector<std::string> Unread(const MainForm& form, RowReaderId reader) {
  std::vector<std::string> described;
  for (const RowChange& change : PeekRowChanges(form.row_journal, reader).changes) {
    described.push_back(Describe(change));
  }
  return described;
}

using Lines = std::vector<std::string>;

// Every test starts from four rows: a header at 0 and steps A, B and C at 1 to 3.
class RowJournalTest : public FormTest {
 protected:
  void SetUp() override {
    SetRows({Header(kCable), Step("A", {0}), Step("B", {1}), Step("C", {})});
  }
};

// With no reader, nothing is kept, yet the sequence still counts each of the three changes.
TEST_F(RowJournalTest, WithoutAReaderNothingIsKept) {
  const std::uint64_t before = form_.row_journal.last_sequence;
  InsertRow(form_, 1, Step("N", {}));
  SetRowText(form_, 2, Step("A2", {}));
  RemoveRow(form_, 1);
  EXPECT_TRUE(form_.row_journal.entries.empty());
  EXPECT_EQ(before + 3, form_.row_journal.last_sequence);
}

// A reader sees only changes made after it was added: late misses the insert at row 1.
TEST_F(RowJournalTest, EachReaderReadsFromItsOwnPositionAndWhatAllHaveReadIsDropped) {
  const RowReaderId list = AddRowReader(form_.row_journal, false);
  InsertRow(form_, 1, Step("N", {}));
  const RowReaderId late = AddRowReader(form_.row_journal, false);
  RemoveRow(form_, 3);
  AppendRows(form_, {Step("D", {}), Step("E", {})});

  EXPECT_EQ(Lines({"inserted 1+1", "removed 3+1", "inserted 4+2"}), Unread(form_, list));
  EXPECT_EQ(Lines({"removed 3+1", "inserted 4+2"}), Unread(form_, late));
  MarkRowChangesRead(form_.row_journal, list);
  EXPECT_TRUE(Unread(form_, list).empty());
  EXPECT_EQ(Lines({"removed 3+1", "inserted 4+2"}), Unread(form_, late));
  // Once list has read, the insert entry has been read by every reader that could see it, so only
  // late's two entries remain.
  EXPECT_EQ(2u, form_.row_journal.entries.size()) << "the entry both have read is gone";

  // Clearing the rows journals as a single reset entry.
  ClearRows(form_);
  EXPECT_EQ(Lines({"reset 0+0"}), Unread(form_, list));
  MarkRowChangesRead(form_.row_journal, late);
  MarkRowChangesRead(form_.row_journal, list);
  EXPECT_TRUE(form_.row_journal.entries.empty());

  // A reader that goes away holds nothing back.
  InsertRow(form_, 0, Header(kAir));
  // Removing late leaves list as the only reader; once list reads, nothing is held back.
  RemoveRowReader(form_.row_journal, late);
  MarkRowChangesRead(form_.row_journal, list);
  EXPECT_TRUE(form_.row_journal.entries.empty());
}

// Rows 1, 2 and 3 join one entry, changed 1+3, and the second change of row 1 falls inside it. Row
// 0 lies before the entry, so it gets an entry of its own.
TEST_F(RowJournalTest, ChangesOfNeighbouringRowsWidenTheLastEntryUntilItIsRead) {
  const RowReaderId list = AddRowReader(form_.row_journal, false);
  SetRowText(form_, 1, Step("A2", {}));
  SetRowText(form_, 2, Step("B2", {}));
  SetRowText(form_, 1, Step("A3", {}));  // inside the entry
  SetRowText(form_, 3, Step("C2", {}));
  EXPECT_EQ(Lines({"changed 1+3"}), Unread(form_, list));

  SetRowText(form_, 0, Header(kAir));  // before it: an entry of its own
  EXPECT_EQ(Lines({"changed 1+3", "changed 0+1"}), Unread(form_, list));

  MarkRowChangesRead(form_.row_journal, list);
  SetRowText(form_, 0, Header(kCable));
  MarkRowChangesRead(form_.row_journal, list);
  // Row 1 is next to nothing unread, so it starts a new entry.
  SetRowText(form_, 1, Step("A4", {}));  // the last entry was read: a new one
  EXPECT_EQ(Lines({"changed 1+1"}), Unread(form_, list));
}

// Old texts are stored only once some reader has asked for them with true.
TEST_F(RowJournalTest, OldTextsAreKeptForAReaderThatWantsThem) {
  const std::vector<std::string> start = form_.set.rows;
  const RowReaderId list = AddRowReader(form_.row_journal, false);
  SetRowText(form_, 1, Step("A2", {}));
  ASSERT_EQ(1u, form_.row_journal.entries.size());
  EXPECT_TRUE(form_.row_journal.entries[0].old_texts.empty()) << "the list needs no old texts";
  MarkRowChangesRead(form_.row_journal, list);

  const std::vector<std::string> before = form_.set.rows;
  // This reader wants old texts, so changes from here on record them.
  const RowReaderId history = AddRowReader(form_.row_journal, true);
  SetRowText(form_, 2, Step("B2", {}));
  SetRowText(form_, 3, Step("C2", {}));
  SetRowText(form_, 2, Step("B3", {}));
  // A move journals as a removal and an insert.
  MoveRow(form_, 1, 3);  // a row the history has not seen change
  RemoveRow(form_, 2);
  InsertRow(form_, 0, Header(kAir));
  ClearRows(form_);
  AppendRows(form_, {Header(kCoupler), Step("X", {})});

  const UnreadRowChanges unread = PeekRowChanges(form_.row_journal, history);
  ASSERT_FALSE(unread.missed);
  // The seven entries are: changed 2+2, the move's removal and insert, the removal, the insert,
  // the reset, and the appended rows.
  ASSERT_EQ(7u, unread.changes.size());
  EXPECT_EQ("changed 2+2", Describe(unread.changes[0]));
  // The old texts are those from before the first change, not B2 from the middle of the entry.
  EXPECT_EQ(Lines({before[2], before[3]}), unread.changes[0].old_texts) << "from before the entry";
  EXPECT_EQ("reset 0+0", Describe(unread.changes[5]));
  // The reset keeps the four rows it wiped.
  EXPECT_EQ(4u, unread.changes[5].old_texts.size());
  // Undoing every entry with its old texts must give back the rows the history reader started
  // from.
  EXPECT_EQ(before, test::RowsBefore(form_.set.rows, unread.changes));

  std::vector<std::string> mirror = start;
  test::FollowRows(mirror, form_, list);
  EXPECT_EQ(form_.set.rows, mirror);
}

// Both readers stay idle until the journal is full, so neither lets an entry go.
TEST_F(RowJournalTest, AReaderThatDoesNotReadStartsAgainFromTheRows) {
  const RowReaderId idle = AddRowReader(form_.row_journal, true);
  const RowReaderId list = AddRowReader(form_.row_journal, false);
  // Insertions never widen an entry: each is one more entry to keep.
  for (std::size_t i = 0; i < kRowJournalMaxEntries; ++i) InsertRow(form_, 0, Step("N", {}));
  EXPECT_FALSE(PeekRowChanges(form_.row_journal, idle).missed);
  MarkRowChangesRead(form_.row_journal, list);
  // idle has not read, so every entry is still kept.
  EXPECT_EQ(kRowJournalMaxEntries, form_.row_journal.entries.size());

  // One change past the limit drops the kept entries, and every reader that had not read them is
  // told it missed changes.
  InsertRow(form_, 0, Step("N", {}));
  EXPECT_LE(form_.row_journal.entries.size(), 1u);
  EXPECT_TRUE(PeekRowChanges(form_.row_journal, idle).missed);
  EXPECT_TRUE(PeekRowChanges(form_.row_journal, list).missed);
  std::vector<std::string> mirror;
  // A reader that missed changes rebuilds from the current rows, so an empty mirror still ends
  // equal to them. Reading clears missed for that reader.
  test::FollowRows(mirror, form_, list);
  EXPECT_EQ(form_.set.rows, mirror);
  EXPECT_FALSE(PeekRowChanges(form_.row_journal, list).missed);

  // Reading again takes the reader back into the journal.
  MarkRowChangesRead(form_.row_journal, idle);
  RemoveRow(form_, 0);
  // After reading, idle again gets plain entries for later changes.
  EXPECT_EQ(Lines({"removed 0+1"}), Unread(form_, idle));
}

// A technician's session through every command that changes the rows. After
// each command the list's reader must find the rows from the journal alone;
// at the end the history's reader must find its way back to the start.
class RowJournalSessionTest : public ::testing::Test {
 protected:
  // The session works on copies in a temporary folder, so saves and loads never touch the
  // examples. At least five rows are needed because the commands below select rows up to index 4.
  void SetUp() override {
    for (const char* name : {"ZA7V50.INI", "CABLE_AIR.CFG", "GPRS_7252.CFG"}) {
      std::filesystem::copy_file(std::string(EXAMPLES_DIR) + "/" + name, dir_.Path(name));
    }
    Form_Load(form_, dir_.Path("CABLE_AIR.CFG"), dir_.str());
    ASSERT_GE(form_.set.rows.size(), 5u);
    start_ = form_.set.rows;
    mirror_ = form_.set.rows;
    // list reads without old texts; history keeps them so the start can be rebuilt at the end.
    list_ = AddRowReader(form_.row_journal, false);
    history_ = AddRowReader(form_.row_journal, true);
  }

  // Runs a command and checks that the journal told the list everything.
  template <typename Command>
  void Run(const std::string& name, Command&& command) {
    SCOPED_TRACE(name);
    command();
    // Take empties the recorded UI messages before the next command.
    ui_.Take();
    test::FollowRows(mirror_, form_, list_);
    ASSERT_EQ(form_.set.rows, mirror_);
  }

  // Members are built in this order, so ui_ exists before form_ is made with it.
  test::TempDir dir_{"t7366-journal"};
  test::FakeUiServices ui_;
  MainForm form_ = MakeMainForm(ui_);
  std::vector<std::string> start_;
  std::vector<std::string> mirror_;
  RowReaderId list_ = -1;
  RowReaderId history_ = -1;
};

TEST_F(RowJournalSessionTest, EveryRowCommandIsJournaled) {
  Run("select and rename", [&] {
    SetTestListIndex(form_, 1);
    SetTestName(form_, "Renamed");
  });
  // The setting edits are expected to reach the row only when the selection leaves it, and that
  // write must be journaled too.
  Run("options stored on leaving", [&] {
    SetCheck(form_, CheckArray::kMeas, kFrequency, 1);
    form_.TxtSetting[kRfLevel].text = "-112";
    SetTestListIndex(form_, 2);
  });
  Run("move an untouched row up", [&] {
    SetTestListIndex(form_, 4);
    mnuTest_Click(form_, kTestMoveUp);
  });
  Run("add test", [&] { mnuTest_Click(form_, kTestAdd); });
  Run("copy test", [&] { mnuTest_Click(form_, kTestCopy); });
  Run("move up", [&] { mnuTest_Click(form_, kTestMoveUp); });
  Run("move down", [&] { mnuTest_Click(form_, kTestMoveDown); });
  Run("remove", [&] {
    // A queued answer replies to the confirmation question that removing raises.
    ui_.answers.push_back(MsgResult::kYes);
    mnuTest_Click(form_, kTestRemove);
  });
  Run("several rows moved down", [&] {
    TestCommandOnRows(form_, kTestMoveDown, {{1, 2}, {4, 1}});
  });
  Run("several rows moved up", [&] { TestCommandOnRows(form_, kTestMoveUp, {{2, 2}, {5, 1}}); });
  Run("several rows copied", [&] { TestCommandOnRows(form_, kTestCopy, {{0, 2}, {5, 2}}); });
  Run("several rows dragged", [&] { DropRows(form_, {{1, 1}, {3, 2}, {8, 1}}, 6); });
  Run("several rows removed", [&] {
    ui_.answers.push_back(MsgResult::kYes);
    TestCommandOnRows(form_, kTestRemove, {{1, 1}, {7, 2}});
  });
  Run("cut and pasted", [&] {
    const std::string clipboard = CopyRows(form_, {{2, 2}});
    CutRows(form_, {{2, 2}});
    PasteRows(form_, clipboard, {{3, 1}});
  });
  Run("coupler header", [&] {
    SetTestListIndex(form_, 3);
    mnuTest_Click(form_, kTestCouplerHeader);
  });
  Run("standard test", [&] { mnuStandard_Click(form_, 3); });
  // Changing the tester model or the GSM system walks the rows, and every row it rewrites must be
  // journaled.
  Run("tester model walk", [&] { SetTestSetIndex(form_, kModel7150); });
  Run("gsm system walk", [&] { SetOption(form_, OptionArray::kSystem, kSystem1800, true); });
  Run("add file", [&] {
    ui_.answers.push_back(MsgResult::kNo);  // not saved first
    ui_.files.push_back(dir_.Path("GPRS_7252.CFG"));
    mnuFile_Click(form_, kFileAdd);
  });
  Run("clear", [&] {
    ui_.answers.push_back(MsgResult::kYes);
    mnuTest_Click(form_, kTestClear);
  });
  Run("air header into the empty list", [&] { mnuTest_Click(form_, kTestAirHeader); });
  Run("load", [&] {
    ui_.answers.push_back(MsgResult::kNo);
    ui_.files.push_back(dir_.Path("CABLE_AIR.CFG"));
    mnuFile_Click(form_, kFileLoad);
  });
  Run("new", [&] { mnuFile_Click(form_, kFileNew); });
  Run("a step in the new test set", [&] {
    mnuTest_Click(form_, kTestCableHeader);
    SetTestListIndex(form_, 0);
    mnuTest_Click(form_, kTestAdd);
    SetTestName(form_, "Last");
  });

  // The history reader never read during the session, so it must not have missed anything.
  const UnreadRowChanges history = PeekRowChanges(form_.row_journal, history_);
  ASSERT_FALSE(history.missed);
  std::map<RowChangeKind, int> kinds;
  for (const RowChange& change : history.changes) ++kinds[change.kind];
  // The session must produce all four kinds of change: insert, remove, change and reset.
  EXPECT_EQ(4u, kinds.size()) << "the session makes every kind of entry";
  // Undoing the whole session's entries must give back the rows loaded at the start.
  EXPECT_EQ(start_, test::RowsBefore(form_.set.rows, history.changes));
}

}  // namespace
}  // namespace t7366
