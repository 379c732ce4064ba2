// What the communication window shows: the bytes the tester sent, the lines
// the user sent and the window's own notes, in the order they happened, as
// text (control characters made visible) or as hex with the characters
// beside the bytes, with or without the time of day. The log keeps the most
// recent bytes up to a limit; each addition returns what changes at the end
// of the view, so the view never redraws whole except when the way of
// showing changes.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace t7366 {

// What ends a line the user sends.
enum class LineEnding : std::uint8_t { kCr, kLf, kCrLf };

inline constexpr LineEnding kLineEndings[] = {LineEnding::kCr, LineEnding::kLf, LineEnding::kCrLf};

std::string_view LineEndingBytes(LineEnding ending);
// "CR", "LF", "CR LF" (shown to the user and kept in the settings).
std::string_view LineEndingName(LineEnding ending);
std::optional<LineEnding> ParseLineEnding(std::string_view name);

struct TerminalView {
  bool hex = false;         // bytes as hex pairs, 16 a line, their characters beside
  bool timestamps = false;  // each line starts with "[HH:MM:SS.mmm] "
  friend bool operator==(const TerminalView&, const TerminalView&) = default;
};

// Local time of day, as the window's clock gives it.
using TimeOfDay = std::chrono::milliseconds;

// "[09:05:03.042] ".
std::string TimestampText(TimeOfDay time);

// A hex line of up to 16 bytes: the pairs, padded to the width of a full
// line, two blanks, then each byte as its character ('.' for one that has
// none to show): "41 54 0D 0A" ... "  AT..".
std::string HexLine(std::string_view bytes);

// Text with LF line ends as a file keeps it: CR LF.
std::string WithCrLf(std::string_view text);

// What an addition changes at the end of the view: the provisional text
// there (a hex line not yet complete, drawn as far as it goes) is taken
// away, then `text` is added. Its last `provisional` characters are
// provisional in their turn; the rest is final.
struct ViewUpdate {
  std::size_t remove = 0;
  std::string text;  // Windows-1252, lines ending in LF
  std::size_t provisional = 0;
  // What no later update takes back (what a log file takes).
  std::string_view Final() const {
    return std::string_view(text).substr(0, text.size() - provisional);
  }
};

class TerminalLog {
 public:
  enum class Kind : std::uint8_t {
    kReceived,  // bytes from the tester
    kSent,      // a line the user sent, without its ending
    kNote,      // the window's own remark: connected, lost, a download
  };
  struct Entry {
    Kind kind = Kind::kReceived;
    TimeOfDay time{0};
    std::string bytes;  // Windows-1252
  };

  // Keeps about the last `max_bytes` bytes of entries.
  explicit TerminalLog(std::size_t max_bytes = std::size_t{1} << 20);

  // What the addition changes at the end of the view. A sent line or a note
  // ends a hex line the tester left incomplete.
  ViewUpdate Add(Kind kind, std::string_view bytes, TimeOfDay time);

  // Showing another way: the whole view anew (Windows-1252, lines ending in
  // LF).
  std::string SetView(const TerminalView& view);
  const TerminalView& view() const { return view_; }
  // The whole view as it should be now.
  std::string Render() const;
  // The provisional end of the view: the hex line not yet complete.
  std::string Provisional() const;
  // What "Save Log..." writes: the view's text with CR LF line ends.
  std::string SavedText() const;

  void Clear();
  bool empty() const { return entries_.empty(); }
  const std::deque<Entry>& entries() const { return entries_; }
  // Bytes of entries dropped at the front since the last Clear.
  std::size_t dropped_bytes() const { return dropped_bytes_; }

 private:
  // Where the rendering stands between two additions.
  struct Cursor {
    bool line_start = true;
    bool after_cr = false;  // a CR ended the last line: an LF next is its partner
    std::string hex_line;   // the bytes of the hex line not yet complete
    TimeOfDay hex_time{0};  // when its first byte came
    std::size_t shown = 0;  // the length of the provisional text the view shows
  };
  // Adds the final text of `entry` to `out`.
  static void RenderEntry(const Entry& entry, const TerminalView& view, Cursor& cursor,
                          std::string& out);
  static std::string ProvisionalOf(const TerminalView& view, const Cursor& cursor);

  std::size_t max_bytes_;
  std::size_t bytes_ = 0;
  std::size_t dropped_bytes_ = 0;
  std::deque<Entry> entries_;
  TerminalView view_;
  Cursor cursor_;
};

}  // namespace t7366
