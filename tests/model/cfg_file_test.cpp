/*
 * Tests the test set file writer and reader: round trips through SaveTestSetFile and
 * LoadTestSetFile, the exact header and row layout, and lenient reading of old or damaged headers.
 * It also covers the message and the state left after each failure, an add mode that merges
 * another file's rows, and saves cut short by a WriteLimiter. Loads go through LoadTestSetFile on
 * a path or LoadTestSetBytes on bytes in memory. The splitting into quoted values is tested on its
 * own through QuotedReader and ValueLineNumbers. Each fixture test works in a folder of its own.
 */
#include "model/cfg_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "model/quoted_file.h"
#include "model/step_record.h"
#include "support/literals.h"

namespace t7366 {
namespace {

using test::W;
namespace fs = std::filesystem;

class CfgFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name carries the process id and the test's name, so separate runs and tests never
    // share a folder. remove_all first clears what an aborted earlier run may have left.
    dir_ = fs::temp_directory_path() /
           ("t7366-cfg-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Binary mode keeps CR LF and every other byte exactly as given, with no text-mode translation
  // on either side.
  static void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir_;
};

// Builds a step record with one flag set from each of kCallFlagPositions, kFailFlagPositions and
// kMeasFlagPositions and nine settings, some padded with spaces or empty, so every section of a
// record holds something.
std::string FullStep(const std::string& name, const std::string& texts) {
  StepRecordParts parts;
  parts.name = name;
  SetOptionFlag(parts.flags, kCallFlagPositions[0]);
  SetOptionFlag(parts.flags, kFailFlagPositions[1]);
  SetOptionFlag(parts.flags, kMeasFlagPositions[1]);
  parts.settings = {"-60.0", "opaque 1", "5", " 0 2 ", " 5 10 ", "", "opaque 6", "3", "2"};
  parts.texts = texts;
  return ComposeStepRecord(parts);
}

// Port 2 and baud index 3 differ from the value 1 that a load gives, so the tests can see that a
// load does not take them from the file.
TestSetState SampleSet(std::vector<std::string> rows) {
  TestSetState set;
  set.name = "Final";
  set.com_port = 2;
  set.baud_rate_index = 3;
  set.system = 6;
  set.model = 2;
  set.mcc = 262;
  set.mnc = 7;
  set.rows = std::move(rows);
  return set;
}

// Each case is saved, loaded and saved again. The first save clears modified, and the load brings
// back the same rows and header fields with a clean state. The second save must write the same
// bytes as the first.
TEST_F(CfgFileTest, WrittenFilesLoadIntoIdenticalRecordsAndKeepTheirBytes) {
  struct Case {
    const char* label;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"header only", {}},
      {"group markers", {NewStepRecord(1), NewStepRecord(2), NewStepRecord(3)}},
      {"bare new step", {NewStepRecord(1), NewStepRecord(0)}},
      {"every section", {NewStepRecord(1), FullStep("Call", W("••CALL|Dial '0815'·2.0·"))}},
      {"line feeds and commas", {FullStep("a, b", W("Q|line 1|\nline 2, more·"))}},
      {"code page characters", {FullStep(W("Straße µ €"), W("ß·µ·€·"))}},
      {"NUL and CR bytes", {FullStep(std::string("nul\0x", 5), W("a\rb·"))}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TestSetState set = SampleSet(c.rows);
    set.modified = true;
    // All cases save to the same path, each overwriting the file the previous case left.
    const std::string path = Path("set.CFG");
    ASSERT_EQ(std::nullopt, SaveTestSetFile(set, path).error);
    EXPECT_FALSE(set.modified);
    const std::string bytes = ReadBytes(path);

    TestSetState loaded;
    ASSERT_EQ(std::nullopt, LoadTestSetFile(loaded, false, path).error);
    EXPECT_EQ(c.rows, loaded.rows);
    EXPECT_EQ("Final", loaded.name);
    EXPECT_EQ(6, loaded.system);
    EXPECT_EQ(2, loaded.model);
    EXPECT_EQ(262, loaded.mcc);
    EXPECT_EQ(7, loaded.mnc);
    EXPECT_EQ(path, loaded.file_name);
    EXPECT_FALSE(loaded.modified);
    // Port and baud rate belong to the settings file, not to a test set.
    EXPECT_EQ(1, loaded.com_port);
    EXPECT_EQ(1, loaded.baud_rate_index);

    // Restoring the port and baud index makes the second save start from the state of the first,
    // so equal bytes show the load kept everything the file holds.
    loaded.com_port = 2;
    loaded.baud_rate_index = 3;
    ASSERT_EQ(std::nullopt, SaveTestSetFile(loaded, path).error);
    EXPECT_EQ(bytes, ReadBytes(path));
  }
}

TEST_F(CfgFileTest, FileLayout) {
  TestSetState set = SampleSet({NewStepRecord(1), W("S\t\t\t\t\t·1•-60.0·········•")});
  const std::string path = Path("x.CFG");
  ASSERT_EQ(std::nullopt, SaveTestSetFile(set, path).error);
  // The digits after the magic follow the set's fields in this order: 2 and 3 from its port and
  // baud index, system 6, model 2, MCC 262, and MNC 7 padded to "07". NewStepRecord(1) is written
  // as the line "C", and the tabs in the row's text do not reach the file.
  EXPECT_EQ(W("\"TARNVIK 7x50 GSM Tester File236226207: Final\"\r\n"
              "\"C\"\r\n"
              "\"S·1•-60.0·········•\"\r\n"),
            ReadBytes(path));
  // With MCC 1000 the MNC 1 is still padded to "01", giving 2362 then 1000 then 01.
  set.mcc = 1000;  // widens the field and shifts everything after it
  set.mnc = 1;
  EXPECT_EQ("TARNVIK 7x50 GSM Tester File2362100001: ", BuildHeaderLine(set));
}

// Every header here loads without error. Fields that cannot be read fall back to model 0, system
// 1, MCC 1 and MNC 1, and the text after the colon and space is always the name. In the last case
// the reader takes three digits for the MCC and two for the MNC, 999 and 99, and ignores the rest
// before the colon.
TEST_F(CfgFileTest, LenientHeaders) {
  struct Case {
    const char* label;
    std::string line1;
    int model, system, mcc, mnc;
    std::string name;
  };
  const Case cases[] = {
      {"legacy magic", "KESTRAN 6903 GSM Tester File113226202: Old", 2, 3, 262, 2, "Old"},
      {"colon after three digits", "TARNVIK 7x50 GSM Tester File114: Early", 0, 4, 1, 1, "Early"},
      {"colon right after the magic", "TARNVIK 7x50 GSM Tester File: n", 0, 1, 1, 1, "n"},
      {"system digit 0", "TARNVIK 7x50 GSM Tester File110100101: z", 1, 1, 1, 1, "z"},
      {"non-digits", "TARNVIK 7x50 GSM Tester Filexxxxabcde: q", 0, 1, 1, 1, "q"},
      {"model digit out of range", "TARNVIK 7x50 GSM Tester File111926201: m", 0, 1, 262, 1, "m"},
      {"mcc too wide for its field", "TARNVIK 7x50 GSM Tester File11119999901: w", 1, 1, 999, 99,
       "w"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = Path("h.CFG");
    WriteBytes(path, "\"" + c.line1 + "\"\r\n\"C\"\r\n");
    TestSetState set;
    ASSERT_EQ(std::nullopt, LoadTestSetFile(set, false, path).error);
    EXPECT_EQ(c.model, set.model);
    EXPECT_EQ(c.system, set.system);
    EXPECT_EQ(c.mcc, set.mcc);
    EXPECT_EQ(c.mnc, set.mnc);
    EXPECT_EQ(c.name, set.name);
    // The "C" line after the header gives the single row.
    ASSERT_EQ(1u, set.rows.size());
  }
}

// Only the magic changes: a file read with the older magic is written back with the current one,
// and every other byte stays the same.
TEST_F(CfgFileTest, LegacyFileIsSavedWithTheCurrentMagic) {
  const std::string path = Path("old.CFG");
  WriteBytes(path, W("\"KESTRAN 6903 GSM Tester File113226202: Old\"\r\n\"C\"\r\n\"S·1•\"\r\n"));
  TestSetState set;
  ASSERT_EQ(std::nullopt, LoadTestSetFile(set, false, path).error);
  ASSERT_EQ(std::nullopt, SaveTestSetFile(set, path).error);
  EXPECT_EQ(W("\"TARNVIK 7x50 GSM Tester File113226202: Old\"\r\n\"C\"\r\n\"S·1•\"\r\n"),
            ReadBytes(path));
}

// Each case checks the message and the state left by a plain load and by an add. A failed load
// starts from no rows and keeps those read before the failure: two before the unknown "X" marker,
// one for the "C" line. It still takes the new file name and clears modified.
TEST_F(CfgFileTest, LoadFailuresGiveTheirMessageAndState) {
  struct Case {
    const char* label;
    std::optional<std::string> content;  // nullopt: no such file
    std::string message;                 // %s stands for the path
    std::size_t rows_after_load;
    bool add_fails = true;  // adding drops markers and ignores the system digit
  };
  const std::string good_header = "\"TARNVIK 7x50 GSM Tester File111126201: T\"\r\n";
  const Case cases[] = {
      {"missing file", std::nullopt, "File %s not found", 0},
      {"no magic", "\"Some other file: x\"\r\n\"C\"\r\n", "%s is not a config file", 0},
      {"no colon", "\"TARNVIK 7x50 GSM Tester File111126201 T\"\r\n", "%s is not a config file", 0},
      {"empty file", "", "%s is not a config file", 0},
      {"unknown marker",
       good_header + "\"C\"\r\n" + W("\"S·1•\"\r\n") + "\"X\"\r\n" + W("\"T·1•\"\r\n"),
       "File %s loading error", 2, false},
      {"row without middle dot", good_header + "\"C\"\r\n\"plain text\"\r\n",
       "File %s loading error", 1},
      {"empty row line", good_header + "\"C\"\r\n\r\n", "File %s loading error", 1},
      {"system digit 9", "\"TARNVIK 7x50 GSM Tester File119126201: T\"\r\n\"C\"\r\n",
       "File %s loading error", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = Path("f.CFG");
    fs::remove(path);
    if (c.content) WriteBytes(path, *c.content);
    std::string message = c.message;
    // The path replaces the single %s in the expected message.
    message.replace(message.find("%s"), 2, path);

    // Two rows, an old file name and a modified flag to begin with, so the checks show what the
    // load replaced.
    TestSetState loaded = SampleSet({NewStepRecord(1), NewStepRecord(0)});
    loaded.file_name = "/old/name.CFG";
    loaded.modified = true;
    EXPECT_EQ(message, LoadTestSetFile(loaded, false, path).error);
    EXPECT_EQ(c.rows_after_load, loaded.rows.size());
    EXPECT_EQ(path, loaded.file_name);
    EXPECT_FALSE(loaded.modified);

    // The same bytes added to a set: its file name and its name "Final" must survive whether the
    // add succeeds or fails.
    TestSetState added = SampleSet({NewStepRecord(1), NewStepRecord(0)});
    added.file_name = "/old/name.CFG";
    const auto error = LoadTestSetFile(added, true, path).error;
    if (c.add_fails) {
      EXPECT_EQ(message, error);
    } else {
      EXPECT_EQ(std::nullopt, error);
    }
    EXPECT_EQ("/old/name.CFG", added.file_name);
    EXPECT_TRUE(added.modified);
    EXPECT_EQ("Final", added.name);
  }
}

// Adding appends the other file's rows after the set's own and drops its marker lines "C", "A" and
// "Z". The header 118331044 supplies system 8, model 3, MCC 310 and MNC 44. Only model, MCC and
// MNC are taken, while system, name and file name stay and the set is marked modified.
TEST_F(CfgFileTest, AddingDropsGroupMarkersAndTakesModelAndNetworkCodes) {
  const std::string path = Path("add.CFG");
  WriteBytes(path, W("\"TARNVIK 7x50 GSM Tester File118331044: Other\"\r\n\"C\"\r\n"
                     "\"One·1•\"\r\n\"A\"\r\n\"Two·01•\"\r\n\"Z\"\r\n"));
  TestSetState set = SampleSet({NewStepRecord(1), W("Mine\t\t\t\t\t·1•")});
  set.file_name = "/mine.CFG";
  ASSERT_EQ(std::nullopt, LoadTestSetFile(set, true, path).error);
  const std::vector<std::string> expected = {NewStepRecord(1), W("Mine\t\t\t\t\t·1•"),
                                             W("One\t\t\t\t\t·1•"), W("Two\t\t\t\t\t·01•")};
  EXPECT_EQ(expected, set.rows);
  EXPECT_EQ(3, set.model);
  EXPECT_EQ(310, set.mcc);
  EXPECT_EQ(44, set.mnc);
  EXPECT_EQ(6, set.system);  // kept
  EXPECT_EQ("Final", set.name);
  EXPECT_EQ("/mine.CFG", set.file_name);
  EXPECT_TRUE(set.modified);
}

// For each cut point the save must fail with the saving message, leave modified set and leave the
// old file's bytes alone. Cuts of 0, 1, 40, half and one short of the full size cover the start,
// the middle and the last byte.
TEST_F(CfgFileTest, SaveFailuresKeepTheOldFile) {
  const std::string path = Path("keep.CFG");
  const std::string old_bytes = "\"TARNVIK 7x50 GSM Tester File111126201: Old\"\r\n";
  WriteBytes(path, old_bytes);
  TestSetState set = SampleSet({NewStepRecord(1), FullStep("S", W("x·"))});
  // size is the full serialized length, so size - 1 stops one byte short of a complete file.
  const std::size_t size = SerializeTestSet(set).size();
  for (std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{40}, size / 2, size - 1}) {
    SCOPED_TRACE(limit);
    set.modified = true;
    // Allows writes only up to limit bytes from the start of the file. With limit 40, a write of
    // 100 bytes at offset 0 gets 40, and every later one gets 0.
    const WriteLimiter full_disk = [limit](std::size_t offset, std::size_t wanted) {
      return offset >= limit ? 0 : std::min(wanted, limit - offset);
    };
    EXPECT_EQ("File " + path + " saving error", SaveTestSetFile(set, path, full_disk).error);
    EXPECT_TRUE(set.modified);
    EXPECT_EQ(old_bytes, ReadBytes(path));
  }
  // No temporary file is left behind.
  std::size_t files = 0;
  // Counting every entry in the folder shows that the cut saves left only keep.CFG behind.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++files;
  EXPECT_EQ(1u, files);

  const std::string nowhere = Path("no/such/folder/x.CFG");
  set.modified = true;
  // A path whose folder does not exist, or a path that is a folder, gives "Cannot create File"
  // instead of a saving error.
  EXPECT_EQ("Cannot create File " + nowhere, SaveTestSetFile(set, nowhere).error);
  EXPECT_TRUE(set.modified);
  EXPECT_EQ("Cannot create File " + dir_.string(), SaveTestSetFile(set, dir_.string()).error);
}

// A valid file is cut at every length from empty to complete, then 200 rounds of random bytes up
// to 4095 long are loaded. For the random bytes only the absence of a crash is checked.
TEST_F(CfgFileTest, DamagedAndHostileBytesNeverCrash) {
  TestSetState sample = SampleSet({NewStepRecord(1), FullStep("Call", W("a·b·")), NewStepRecord(2),
                                   FullStep("Air", W("••x·"))});
  const std::string bytes = SerializeTestSet(sample);
  // Every truncation either loads or fails with one of the reader's messages.
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    TestSetState set;
    const auto error = LoadTestSetBytes(set, false, "/t/x.CFG", bytes.substr(0, cut)).error;
    if (error) {
      EXPECT_TRUE(*error == "/t/x.CFG is not a config file" ||
                  *error == "File /t/x.CFG loading error")
          << *error;
    }
  }
  // The fixed seed 7 makes every run load the same garbage, so a failure repeats. Even rounds put
  // a valid header first so the reader gets past it, and every third round uses add mode.
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::string garbage(static_cast<std::size_t>(random() % 4096), '\0');
    for (char& ch : garbage) ch = static_cast<char>(random());
    if (round % 2 == 0) garbage = "\"TARNVIK 7x50 GSM Tester File111126201: g\"\r\n" + garbage;
    TestSetState set;
    (void)LoadTestSetBytes(set, round % 3 == 0, "/t/x.CFG", garbage);
  }
}

TEST_F(CfgFileTest, SpecialContent) {
  const std::string header = "\"TARNVIK 7x50 GSM Tester File111126201: T\"\r\n";
  {
    SCOPED_TRACE("missing closing quote runs to the end of the file");
    TestSetState set;
    EXPECT_EQ(std::nullopt,
              LoadTestSetBytes(set, false, "/t/x.CFG", header + W("\"S·1•\"\r\n\"T·1•\r\n")).error);
    // The second value has no closing quote, so it runs to the end of the file and the CR LF after
    // it stays at the end of the row.
    ASSERT_EQ(2u, set.rows.size());
    EXPECT_EQ(W("T\t\t\t\t\t·1•\r\n"), set.rows[1]);
  }
  {
    SCOPED_TRACE("an unquoted line with a double quote reads it as an apostrophe");
    TestSetState set;
    EXPECT_EQ(std::nullopt,
              LoadTestSetBytes(set, false, "/t/x.CFG", header + W("'say \"hi\"·1•\r\n")).error);
    ASSERT_EQ(1u, set.rows.size());
    // Each double quote inside the unquoted line is read as an apostrophe.
    EXPECT_EQ(W("'say 'hi'\t\t\t\t\t·1•"), set.rows[0]);
  }
  {
    SCOPED_TRACE("NUL bytes are data");
    TestSetState set;
    const std::string line = std::string("\"a\0b", 4) + W("·1•\"\r\n");
    EXPECT_EQ(std::nullopt, LoadTestSetBytes(set, false, "/t/x.CFG", header + line).error);
    ASSERT_EQ(1u, set.rows.size());
    // The NUL stays inside the row, which is why the expected text is built with an explicit
    // length of 8.
    EXPECT_EQ(std::string("a\0b\t\t\t\t\t", 8) + W("·1•"), set.rows[0]);
  }
  {
    SCOPED_TRACE("a 50 MB line");
    // 50 MiB of 'x' in one quoted value: a row without a middle dot is a loading error, whatever
    // its size.
    std::string huge = header + "\"" + std::string(50u << 20, 'x') + "\"\r\n";
    TestSetState set;
    EXPECT_EQ("File /t/x.CFG loading error", LoadTestSetBytes(set, false, "/t/x.CFG", huge).error);
    // huge[header.size()] is the opening quote, so this puts a middle dot in the value after nine
    // x's, which makes the row valid.
    huge[header.size() + 10] = kMiddleDot;
    set = TestSetState{};
    EXPECT_EQ(std::nullopt, LoadTestSetBytes(set, false, "/t/x.CFG", huge).error);
    ASSERT_EQ(1u, set.rows.size());
    // The row holds the whole value, with the dot in place of one x, plus five tabs as in the
    // other loaded rows: (50 << 20) + 5 bytes.
    EXPECT_EQ((50u << 20) + 5, set.rows[0].size());
  }
  {
    SCOPED_TRACE("a name holding a double quote is written with an apostrophe");
    TestSetState set = SampleSet({});
    set.name = "My \"best\" set";
    TestSetState again;
    EXPECT_EQ(std::nullopt,
              LoadTestSetBytes(again, false, "/t/x.CFG", SerializeTestSet(set)).error);
    // Saving turns the double quotes in the name into apostrophes, so the quoted header stays one
    // value and loading gives them back as apostrophes.
    EXPECT_EQ("My 'best' set", again.name);
  }
}

// Each value gets the line it starts on. "h" is on 1, "a\nb" starts on 2 and spans 3, and "c" is
// on 4, ended by a lone CR. x and y are both on 5, split at the comma, and z is on 6.
TEST(QuotedReaderTest, LineNumbersOfValues) {
  // A value holding a line feed moves the next value's line on.
  EXPECT_EQ((std::vector<int>{1, 2, 4, 5, 5, 6}),
            ValueLineNumbers("\"h\"\r\n\"a\nb\"\r\n\"c\"\rx,y\n\"z\""));
  EXPECT_EQ(std::vector<int>{}, ValueLineNumbers(""));
}

TEST(QuotedReaderTest, ValuesAndLineEnds) {
  // Quoted values keep commas and line feeds. Unquoted text splits at commas and drops the space
  // after one, a lone CR ends a line, and an empty quoted value reads as an empty string.
  QuotedReader reader("\"a,b\"\r\n\"c\nd\"\nplain, next\r\"\"\r\n");
  EXPECT_EQ("a,b", reader.Next());
  EXPECT_EQ("c\nd", reader.Next());
  EXPECT_EQ("plain", reader.Next());
  EXPECT_EQ("next", reader.Next());
  EXPECT_EQ("", reader.Next());
  EXPECT_TRUE(reader.AtEnd());
}

}  // namespace
}  // namespace t7366
