/*
 * Builds, splits, compares and repairs the text of test list rows. A step record joins a name,
 * option flags, settings and step texts with middle dots and bullets, and a group header row ends
 * in "$$$". ComposeStepRecord assembles a record from owned strings. RecordMatches checks a record
 * against viewed parts without building one, and DecodeStepRecord splits a record into views that
 * point into it, so the record must outlive the views. The field helpers read and write middle-dot
 * terminated lists and '0'/'1' flag strings by position, and RepairStepName rejoins a name that
 * was cut at a middle dot.
 */
#include "model/step_record.h"

#include <algorithm>

#include "model/text.h"

namespace t7366 {
namespace {

// Index 0 stays empty so that a group kind indexes the array directly. GroupHeaderKind compares
// rows with these exact strings, so a changed caption no longer matches header rows stored with
// the old one.
constexpr std::array<std::string_view, 4> kCaptions = {
    "", "-------------- CABLE Test Group --------------",
    "--------------- AIR Test Group ---------------",
    "------------- COUPLER Test Group -------------"};

constexpr std::string_view kHeaderTail = "$$$";

// Whether option flags start at `from`: nothing but "0" and "1" up to the next
// bullet or the end. Stops at the first other character, so that trying every
// candidate position of a record reads each character about once.
bool FlagsAt(std::string_view record, std::size_t from) {
  // The scan ends at the first bullet, so the settings after the flags are never read. An empty
  // stretch, such as a bullet right at `from` or `from` at the end, counts as flags.
  for (std::size_t i = from; i < record.size() && record[i] != kBullet; ++i) {
    if (record[i] != '0' && record[i] != '1') return false;
  }
  return true;
}

}  // namespace

std::string_view GroupHeaderCaption(int kind) {
  // The bounds check comes before the four-entry table is indexed, so kind 0, negative kinds and
  // kinds above 3 give an empty view.
  if (kind < 1 || kind > 3) return {};
  return kCaptions[static_cast<std::size_t>(kind)];
}

std::string_view GroupWord(int kind) {
  static constexpr std::array<std::string_view, 4> kWords = {"", "CABLE", "AIR", "COUPLER"};
  if (kind < 1 || kind > 3) return {};
  return kWords[static_cast<std::size_t>(kind)];
}

std::string NewStepRecord(int kind) {
  std::string record;
  // The record gets empty option flags, and DecodeStepRecord leaves every one of its settings
  // empty.
  if (kind == kNewStep) {
    record = "New Test";
    record += kFiveTabs;
    record += kMiddleDot;
    record.append(3, kBullet);
  } else if (kind >= 1 && kind <= 3) {
    record = GroupHeaderCaption(kind);
    record += kFiveTabs;
    record += kHeaderTail;
  }
  return record;
}

int GroupHeaderKind(std::string_view row) {
  // The "$$$" ending is tested first, so most rows skip the caption comparisons.
  if (!IsHeaderRow(row)) return 0;
  for (int kind = 1; kind <= 3; ++kind) {
    const std::string_view caption = GroupHeaderCaption(kind);
    // The length test and the two prefix tests together pin the row to exactly the caption, five
    // TABs and "$$$". The tail itself was already confirmed by IsHeaderRow.
    if (row.size() == caption.size() + kFiveTabs.size() + kHeaderTail.size() &&
        row.starts_with(caption) && row.substr(caption.size()).starts_with(kFiveTabs)) {
      return kind;
    }
  }
  return 0;
}

bool IsHeaderRow(std::string_view row) {
  return row.ends_with(kHeaderTail);
}

std::string_view StepTextField(std::string_view list, int n) {
  if (n < 1) return {};
  std::size_t start = 0;
  // Each pass skips one terminated field. For "a·bc·" and n = 2, the first dot is at 1 and the
  // second at 4, which gives "bc". Text after the last middle dot is not a field.
  for (int k = 1;; ++k) {
    const std::size_t p = list.find(kMiddleDot, start);
    if (p == std::string_view::npos) return {};
    if (k == n) return list.substr(start, p - start);
    start = p + 1;
  }
}

std::string GetStepText(std::string_view list, int n) {
  return std::string(StepTextField(list, n));
}

void SetStepText(std::string& list, int n, std::string_view value) {
  if (n < 1) return;
  std::size_t start = 0;
  std::size_t terminator = 0;
  // Walks n terminators and appends a middle dot for each one that is missing. For "a·" and n = 3,
  // two dots are appended ("a···"), and the value then goes in before the last one: "a··v·".
  for (int k = 1; k <= n; ++k) {
    start = (k == 1) ? 0 : terminator + 1;
    const std::size_t p = list.find(kMiddleDot, start);
    if (p == std::string::npos) {
      list.push_back(kMiddleDot);
      terminator = list.size() - 1;
    } else {
      terminator = p;
    }
  }
  // The replaced span ends before the terminator, so the middle dot stays. An unterminated tail,
  // as in "a·x" with n = 2, is replaced once its dot has been appended.
  list.replace(start, terminator - start, value);
}

void SetOptionFlag(std::string& flags, int position) {
  if (position < 0) return;
  const auto pos = static_cast<std::size_t>(position);
  // Pads with '0' so that the position indexes directly. For flags "1" and position 3, padding
  // gives "100" and the push gives "1001".
  if (flags.size() < pos) flags.append(pos - flags.size(), '0');
  if (flags.size() == pos) {
    flags.push_back('1');
  } else {
    flags[pos] = '1';
  }
}

bool GetOptionFlag(std::string_view flags, int position) {
  if (position < 0) return false;
  const auto pos = static_cast<std::size_t>(position);
  // Positions past the end read as unset, which matches the shortest form that SetOptionFlag
  // writes.
  return flags.size() > pos && flags[pos] == '1';
}

int TchRowToNumber(int row) {
  // Row 21 gives 30. Rows past 22 are not checked and give numbers above 31.
  return row < 20 ? row : row + 9;
}

int TchNumberToRow(int number) {
  if (number >= 0 && number < 20) return number;
  // Numbers 20 to 28 and those above 31 have no row.
  if (number >= 29 && number <= 31) return number - 9;
  return -1;
}

std::string ComposeStepRecord(const StepRecordParts& parts) {
  std::string record;
  // The 20 extra bytes are room for the five TABs and the separator characters.
  std::size_t size = parts.name.size() + parts.flags.size() + parts.texts.size() + 20;
  for (const auto& s : parts.settings) size += s.size();
  record.reserve(size);
  record += parts.name;
  record += kFiveTabs;
  record += kMiddleDot;
  record += parts.flags;
  record += kBullet;
  for (const auto& s : parts.settings) {
    record += s;
    record += kMiddleDot;
  }
  record += kBullet;
  record += parts.texts;
  // The quotes are replaced over the whole assembled record, so a quote in any part becomes an
  // apostrophe. RecordMatches expects the same.
  ReplaceDoubleQuotes(record);
  return record;
}

bool RecordMatches(std::string_view record, const StepRecordView& parts) {
  std::size_t pos = 0;
  // A piece matches when the record holds it next, double quotes stored as
  // apostrophes.
  auto take = [&](std::string_view piece) {
    // The remaining length is tested first, so both the substr and the loop below stay inside the
    // record. A piece without quotes compares in one step; otherwise each '"' must meet a '\''.
    if (record.size() - pos < piece.size()) return false;
    if (piece.find('"') == std::string_view::npos) {
      if (record.substr(pos, piece.size()) != piece) return false;
      pos += piece.size();
      return true;
    }
    for (std::size_t i = 0; i < piece.size(); ++i) {
      const char expected = piece[i] == '"' ? '\'' : piece[i];
      if (record[pos + i] != expected) return false;
    }
    pos += piece.size();
    return true;
  };
  auto take_char = [&](char c) {
    if (pos >= record.size() || record[pos] != c) return false;
    ++pos;
    return true;
  };
  // The order mirrors ComposeStepRecord. The final pos == record.size() test rejects any record
  // with trailing text.
  if (!take(parts.name) || !take(kFiveTabs) || !take_char(kMiddleDot) || !take(parts.flags) ||
      !take_char(kBullet)) {
    return false;
  }
  for (const std::string_view setting : parts.settings) {
    if (!take(setting) || !take_char(kMiddleDot)) return false;
  }
  return take_char(kBullet) && take(parts.texts) && pos == record.size();
}

StepRecordView DecodeStepRecord(std::string_view record) {
  StepRecordView parts;
  if (record.empty()) return parts;
  // `cursor` is where the next field starts, one past the last separator
  // taken.
  std::size_t cursor = 0;
  // When the cursor is at the end, at a bullet, or has no middle dot after it, the field stays
  // empty and the cursor does not move. Every later field of that section then stops at the same
  // place.
  const auto take_field = [&record, &cursor](std::string_view& field) {
    if (cursor >= record.size() || record[cursor] == kBullet) return;
    const std::size_t end = record.find(kMiddleDot, cursor);
    if (end == std::string_view::npos) return;
    field = record.substr(cursor, end - cursor);
    // Only the name carries the five TABs in a composed record, but the TABs are stripped from any
    // field that ends with them.
    if (field.ends_with(kFiveTabs)) field.remove_suffix(kFiveTabs.size());
    cursor = end + 1;
  };
  take_field(parts.name);
  // std::min turns a missing bullet into the record's size, so the flags run to the end. The
  // cursor then lies past the end, which the guards in take_field and below allow for.
  const std::size_t flags_end = std::min(record.find(kBullet, cursor), record.size());
  parts.flags = record.substr(cursor, flags_end - cursor);
  cursor = flags_end + 1;
  for (std::string_view& setting : parts.settings) take_field(setting);
  // The settings end at a bullet: the one the last field stopped at, or the
  // next one.
  const std::size_t texts_bullet =
      cursor - 1 < record.size() ? record.find(kBullet, cursor - 1) : std::string_view::npos;
  // When every setting was taken, cursor - 1 is the last setting's middle dot, so the search finds
  // the bullet right after it. Without any bullet, the texts are whatever follows the cursor,
  // clamped so that a cursor past the end gives empty texts.
  parts.texts = record.substr(
      texts_bullet != std::string_view::npos ? texts_bullet + 1 : std::min(cursor, record.size()));
  return parts;
}

std::string_view RecordFlags(std::string_view record) {
  // Headers are excluded before any search, whatever their caption holds.
  if (IsHeaderRow(record)) return {};
  const std::size_t dot = record.find(kMiddleDot);
  if (dot == std::string_view::npos) return {};
  const std::size_t bullet = record.find(kBullet, dot + 1);
  return record.substr(
      dot + 1, bullet == std::string_view::npos ? std::string_view::npos : bullet - dot - 1);
}

int RecordBcchOption(std::string_view row) {
  const std::string_view flags = RecordFlags(row);
  for (int i = 0; i < kBcchCount; ++i) {
    // The first set position wins, so a lower index takes precedence when several BCCH flags are
    // set.
    if (GetOptionFlag(flags, kBcchFlagPositions[static_cast<std::size_t>(i)])) return i;
  }
  return -1;
}

std::string_view RowCaption(std::string_view row) {
  const std::size_t tabs = row.find(kFiveTabs);
  // A row without five TABs is its own caption.
  return tabs == std::string_view::npos ? row : row.substr(0, tabs);
}

bool RepairStepName(std::string& record) {
  if (IsHeaderRow(record)) return false;
  const std::size_t dot = record.find(kMiddleDot);
  // The dot needs room for five TABs in front of it, or the substr below would start before the
  // record.
  if (dot == std::string::npos || dot < kFiveTabs.size()) return false;
  const std::size_t tabs = dot - kFiveTabs.size();
  if (std::string_view(record).substr(tabs, kFiveTabs.size()) != kFiveTabs) return false;

  const bool flags_follow = FlagsAt(record, dot + 1);
  // Nearly every record: its name ends at the first middle dot and holds no
  // bullet.
  if (flags_follow && std::string_view(record).substr(0, tabs).find(kBullet) == std::string::npos) {
    return false;
  }

  std::string name = record.substr(0, tabs);
  std::size_t name_end = tabs;  // where the five TABs of the name field start
  // Looks for a later five TABs and middle dot with flags after it. "A\t\t\t\t\t·B\t\t\t\t\t·01•…"
  // fails at the first dot and matches at the second, so the name becomes "A" plus "B".
  if (!flags_follow) {
    std::string marker(kFiveTabs);
    marker += kMiddleDot;
    std::size_t found = std::string::npos;
    for (std::size_t at = record.find(marker, dot + 1); at != std::string::npos;
         at = record.find(marker, at + 1)) {
      if (FlagsAt(record, at + marker.size())) {
        found = at;
        break;
      }
    }
    if (found == std::string::npos) return false;
    // The text between the first dot and the marker is appended. The first dot itself is left out,
    // as are the TABs in front of it.
    name.append(record, dot + 1, found - dot - 1);
    name_end = found;
  }
  // Any bullets and further middle dots in the joined name are dropped.
  DropRecordSeparators(name);
  // The replaced span ends at name_end, so the five TABs and middle dot before the flags stay. The
  // example above becomes "AB\t\t\t\t\t·01•…".
  record.replace(0, name_end, name);
  return true;
}

}  // namespace t7366
