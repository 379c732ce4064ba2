#include "editor/step_find.h"

#include <algorithm>
#include <array>

#include "model/step_record.h"

namespace t7366 {
namespace {

// Windows-1252 upper case letters to lower case.
constexpr std::array<unsigned char, 256> MakeLowerTable() {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c);
  for (int c = 'A'; c <= 'Z'; ++c)
    table[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c + 32);
  // Latin letters with accents: capitals 0xC0..0xDE but the multiplication
  // sign, and four in the 0x80 row.
  for (int c = 0xC0; c <= 0xDE; ++c) {
    if (c != 0xD7) table[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c + 32);
  }
  table[0x8A] = 0x9A;  // S with caron
  table[0x8C] = 0x9C;  // OE
  table[0x8E] = 0x9E;  // Z with caron
  table[0x9F] = 0xFF;  // Y with diaeresis
  return table;
}

constexpr std::array<unsigned char, 256> kLower = MakeLowerTable();

char Lower(char c) {
  return static_cast<char>(kLower[static_cast<unsigned char>(c)]);
}

}  // namespace

std::string FoldCase(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = Lower(c);
  return folded;
}

bool RowHolds(std::string_view row, std::string_view folded_needle) {
  const std::string_view caption = RowCaption(row);
  if (folded_needle.size() > caption.size()) return false;
  return std::search(caption.begin(), caption.end(), folded_needle.begin(), folded_needle.end(),
                     [](char a, char b) { return Lower(a) == b; }) != caption.end();
}

StepFindResult FindStep(const std::vector<std::string>& rows, std::string_view needle, int from,
                        FindFrom direction) {
  StepFindResult result;
  const int count = static_cast<int>(rows.size());
  if (needle.empty() || count == 0) return result;
  const std::string folded = FoldCase(needle);
  const bool backward = direction == FindFrom::kPrevious;
  // The first row looked at; the rows from there on in the direction of the
  // search, round the end, come before those passed over.
  int start = 0;
  if (from < 0 || from >= count) {
    start = backward ? count - 1 : 0;
  } else if (direction == FindFrom::kNext) {
    start = from + 1 == count ? 0 : from + 1;
  } else if (backward) {
    start = from == 0 ? count - 1 : from - 1;
  } else {
    start = from;
  }
  // One pass from the top: every match is counted; the found one is the
  // first match met going from `start`, and its place is the count so far.
  int best_distance = count;
  for (int row = 0; row < count; ++row) {
    if (!RowHolds(rows[static_cast<std::size_t>(row)], folded)) continue;
    ++result.matches;
    const int distance = backward ? (start - row + count) % count : (row - start + count) % count;
    if (distance < best_distance) {
      best_distance = distance;
      result.row = row;
      result.ordinal = result.matches;
    }
  }
  if (result.row < 0 || from < 0 || from >= count) return result;
  switch (direction) {
    case FindFrom::kHere:
      result.wrapped = result.row < from;
      break;
    case FindFrom::kNext:
      result.wrapped = result.row <= from;
      break;
    case FindFrom::kPrevious:
      result.wrapped = result.row >= from;
      break;
  }
  return result;
}

}  // namespace t7366
