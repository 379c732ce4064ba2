// Test set state and the .CFG test set file: header line, reader and writer.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/file_io.h"

namespace t7366 {

inline constexpr std::string_view kFileMagic = "TARNVIK 7x50 GSM Tester File";
inline constexpr std::string_view kLegacyFileMagic = "KESTRAN 6903 GSM Tester File";
inline constexpr std::size_t kMagicLength = 28;

// The most rows a test set file may hold, far above any real plan: with the
// size limit of the reader (kMaxFileBytes) it bounds the memory a load needs
// even for files of nothing but the smallest rows.
inline constexpr std::size_t kMaxTestSetRows = 1'000'000;

// The download's serial ports COM1..COM4 and its baud rates by index: 0
// 38400, 1 19200, 2 9600, 3 4800.
inline constexpr int kComPortCount = 4;
inline constexpr int kBaudRateCount = 4;

// The test set, in three layers, so that whatever copies or compares a part
// of it takes that part whole instead of listing its values: the values the
// person edits besides the rows (what an undo puts back),
struct TestSetFields {
  std::string name;  // test set name
  int model = 0;     // TesterModelRow
  int system = 1;    // checked GSM system option 1..8, 0 when none
  int mcc = 0;       // mobile country code
  int mnc = 0;       // mobile network code
  bool operator==(const TestSetFields&) const = default;
};
// everything but the rows (what a file is read into before it replaces the
// test set),
struct TestSetHeader : TestSetFields {
  int com_port = 1;         // serial port 1..kComPortCount
  int baud_rate_index = 1;  // 0..kBaudRateCount - 1
  std::string file_name;    // full path of the current file
  bool modified = false;
};
// and the test set being edited with its rows.
struct TestSetState : TestSetHeader {
  std::vector<std::string> rows;  // test list rows, step and header records
};
// Two test sets are never compared as their fields alone.
bool operator==(const TestSetState&, const TestSetState&) = delete;

// Fields of a header line, read leniently: a field that cannot be read is
// nullopt and the caller keeps its default.
struct HeaderFields {
  std::optional<int> port;            // digit after the magic
  std::optional<int> baud;            // next digit
  std::optional<int> system;          // next digit (0..9)
  std::optional<int> model;           // only when it lies before ": "
  std::optional<int> mcc;             // three digits, only before ": "
  std::optional<int> mnc;             // two digits, only before ": "
  std::string_view text_after_colon;  // what follows the first ": "
};

// Parses line 1 of a test set or settings file; nullopt when it lacks both
// magics, or lacks ": " while `require_colon`. Without ": " only the port,
// baud rate and system digits are read.
std::optional<HeaderFields> ParseHeaderLine(std::string_view line, bool require_colon = true);

// The header up to and including ": ".
std::string BuildHeaderLine(const TestSetState& set);

// The file's bytes: header line with the name, then one line per row.
std::string SerializeTestSet(const TestSetState& set);

// Writes the test set to `path` (atomically). On success clears `modified`;
// on failure returns the user's message and leaves the old file intact.
FileResult SaveTestSetFile(TestSetState& set, const std::string& path,
                           const WriteLimiter& limiter = {});

// The bytes of a test set file, or why they cannot be had.
struct [[nodiscard]] TestSetFileBytes {
  std::string bytes;
  std::optional<std::string> error;  // the user's message
  // The file is beyond the limits (kMaxFileBytes, kMaxTestSetRows) or there
  // is no memory for it: it was not read, and the test set must stay as it
  // was. Other failures are those of a file that cannot be opened.
  bool refused = false;
  bool ok() const { return !error.has_value(); }
};

// Reads a test set file: "File X not found" when there is none, a message
// that says what is wrong when it cannot be read (no permission, a folder, a
// named pipe or device, which is never opened), and a refusal when it is
// too large or holds too many rows.
TestSetFileBytes ReadTestSetFile(const std::string& path);

// Reads `path` into the test set: with add false the list is replaced and the
// header's name and system are taken; with add true the file's steps are
// appended and its group markers dropped. Model, MCC and MNC are taken in both
// cases. Rows read before a failure stay. Returns the failure message, if any.
// Afterwards `modified` equals `add`; after a failed add the file name is the
// one from before. A refused file (see TestSetFileBytes) changes nothing.
FileResult LoadTestSetFile(TestSetState& set, bool add, const std::string& path);

// The part of LoadTestSetFile after the file was opened: parses its bytes
// into the test set (the list was already cleared and the file name set when
// loading; an add never changes the file name).
FileResult LoadTestSetBytes(TestSetState& set, bool add, const std::string& path,
                            std::string_view bytes);

// A step line of a file (record without its five TABs) back as a record.
// nullopt when the value has no middle dot.
std::optional<std::string> StepLineToRecord(std::string_view value);

// The file line of a row: "C", "A", "P" for headers, else the record without
// the five TABs before its first middle dot.
std::string RowToFileLine(std::string_view row);

// A row back from its file line (a header's letter or a step line); nullopt
// for a line that is neither.
std::optional<std::string> FileLineToRow(std::string_view value);

}  // namespace t7366
