/*
 * Keeps the log's entries in a deque and renders them to text through a Cursor, which carries line
 * and hex state from one entry to the next. Add appends an entry and renders only that entry from
 * the stored cursor. It returns an update that removes the previous provisional hex tail, then
 * adds the new final text and the new tail. After that it drops the oldest entries while the log
 * is over its limit. SetView renders every entry anew from a fresh cursor and keeps that cursor.
 * Render does the same with a local cursor, leaving the log's state alone.
 */
#include "download/terminal_log.h"

#include <cstdio>

namespace t7366 {
namespace {

// An entry's cost in memory besides its bytes, so that a tester sending one
// byte at a time cannot grow the log past its limit.
constexpr std::size_t kEntryOverhead = sizeof(TerminalLog::Entry);

constexpr std::size_t kHexBytesPerLine = 16;

void AppendHex(std::string& out, unsigned char byte) {
  // High nibble first: 0x0D gives "0D".
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0xF];
}

}  // namespace

std::string_view LineEndingBytes(LineEnding ending) {
  switch (ending) {
    case LineEnding::kCr:
      return "\r";
    case LineEnding::kLf:
      return "\n";
    case LineEnding::kCrLf:
      break;
  }
  return "\r\n";
}

std::string_view LineEndingName(LineEnding ending) {
  switch (ending) {
    case LineEnding::kCr:
      return "CR";
    case LineEnding::kLf:
      return "LF";
    case LineEnding::kCrLf:
      break;
  }
  return "CR LF";
}

std::optional<LineEnding> ParseLineEnding(std::string_view name) {
  // Names must match exactly: "cr" or "CRLF" give nullopt.
  for (const LineEnding ending : kLineEndings) {
    if (name == LineEndingName(ending)) return ending;
  }
  return std::nullopt;
}

std::string HexLine(std::string_view bytes) {
  std::string out;
  // Sixteen pairs with their blanks (47), two blanks and 16 characters come to 65, within the
  // reserve.
  out.reserve(kHexBytesPerLine * 4 + 2);
  for (std::size_t i = 0; i < kHexBytesPerLine; ++i) {
    if (i > 0) out += ' ';
    if (i < bytes.size()) {
      AppendHex(out, static_cast<unsigned char>(bytes[i]));
    } else {
      // A short line is padded so that the character column stays aligned: 3 bytes give 3 pairs
      // and then 13 blank pairs.
      out += "  ";
    }
  }
  out += "  ";
  for (const char c : bytes.substr(0, kHexBytesPerLine)) {
    const auto byte = static_cast<unsigned char>(c);
    // Printable ASCII and bytes above 0xA0 are shown; control bytes and 0x7F..0xA0 become '.'.
    const bool shown = (byte >= 0x20 && byte < 0x7F) || byte > 0xA0;
    out += shown ? c : '.';
  }
  return out;
}

std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    // Each LF gets a CR before it: "a\nb" becomes "a\r\nb".
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string TimestampText(TimeOfDay time) {
  // Folded into one day, negatives too: -1 ms gives 86399999, shown as 23:59:59.999.
  const long long ms = ((time.count() % 86400000) + 86400000) % 86400000;
  // "[HH:MM:SS.mmm] " is 15 characters plus the terminator.
  char text[24];
  std::snprintf(text, sizeof text, "[%02lld:%02lld:%02lld.%03lld] ", ms / 3600000, ms / 60000 % 60,
                ms / 1000 % 60, ms % 1000);
  return text;
}

TerminalLog::TerminalLog(std::size_t max_bytes) : max_bytes_(max_bytes) {}

void TerminalLog::RenderEntry(const Entry& entry, const TerminalView& view, Cursor& cursor,
                              std::string& out) {
  auto begin_line = [&] {
    if (!cursor.line_start) return;
    if (view.timestamps) out += TimestampText(entry.time);
    cursor.line_start = false;
  };
  auto end_line = [&] {
    out += '\n';
    cursor.line_start = true;
  };
  auto end_hex_line = [&] {
    // A hex line carries the time of its first byte, which may belong to an earlier entry.
    if (view.timestamps) out += TimestampText(cursor.hex_time);
    out += HexLine(cursor.hex_line);
    out += '\n';
    cursor.hex_line.clear();
  };

  if (entry.kind != Kind::kReceived) {
    // A line of its own, whatever the tester left unfinished.
    if (!cursor.hex_line.empty()) end_hex_line();
    if (!cursor.line_start) end_line();
    // Cleared so that an LF arriving next starts a new line instead of pairing with a CR that came
    // before this line.
    cursor.after_cr = false;
    begin_line();
    out += entry.kind == Kind::kSent ? "> " : "*** ";
    out += entry.bytes;
    end_line();
    return;
  }

  for (const char c : entry.bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (view.hex) {
      // The first byte of a hex line sets its time.
      if (cursor.hex_line.empty()) cursor.hex_time = entry.time;
      cursor.hex_line += c;
      // A line of the tester's ends a hex line too, so that answers stay
      // apart.
      if (c == '\n' || cursor.hex_line.size() == kHexBytesPerLine) end_hex_line();
      continue;
    }
    // A CR ends the line at once, and an LF right after it, even in the next entry, is swallowed:
    // "OK\r\n" gives one break, "\n\r" and "\r\r\n" give two.
    if (c == '\r') {
      end_line();
      cursor.after_cr = true;
      continue;
    }
    if (c == '\n') {
      if (cursor.after_cr) {
        cursor.after_cr = false;
      } else {
        end_line();
      }
      continue;
    }
    cursor.after_cr = false;
    begin_line();
    // Tab and every byte from 0x20 up, except 0x7F, pass through; ESC is drawn as "<1B>".
    if (c == '\t' || (byte >= 0x20 && byte != 0x7F)) {
      out += c;
    } else {
      // Control characters are shown, not obeyed.
      out += '<';
      AppendHex(out, byte);
      out += '>';
    }
  }
}

std::string TerminalLog::ProvisionalOf(const TerminalView& view, const Cursor& cursor) {
  // In text view nothing is provisional: a part of a line, once drawn, stays as drawn.
  if (!view.hex || cursor.hex_line.empty()) return {};
  return (view.timestamps ? TimestampText(cursor.hex_time) : std::string()) +
         HexLine(cursor.hex_line);
}

std::string TerminalLog::Provisional() const {
  return ProvisionalOf(view_, cursor_);
}

ViewUpdate TerminalLog::Add(Kind kind, std::string_view bytes, TimeOfDay time) {
  ViewUpdate update;
  // Empty received bytes change nothing, but an empty sent line or note is still logged as a line
  // of its own.
  if (kind == Kind::kReceived && bytes.empty()) return update;
  entries_.push_back(Entry{kind, time, std::string(bytes)});
  // One-byte entries each cost 1 + sizeof(Entry), so the limit holds however the bytes arrive.
  bytes_ += bytes.size() + kEntryOverhead;
  // Takes away whatever provisional tail the previous update left in the view.
  update.remove = cursor_.shown;
  RenderEntry(entries_.back(), view_, cursor_, update.text);
  const std::string provisional = ProvisionalOf(view_, cursor_);
  update.text += provisional;
  update.provisional = provisional.size();
  cursor_.shown = provisional.size();
  // At least one entry is always kept, even if it alone is over the limit; what was already drawn
  // stays in the view, and only the entries' own bytes are counted as dropped.
  while (bytes_ > max_bytes_ && entries_.size() > 1) {
    const std::size_t size = entries_.front().bytes.size();
    bytes_ -= size + kEntryOverhead;
    dropped_bytes_ += size;
    entries_.pop_front();
  }
  return update;
}

std::string TerminalLog::SetView(const TerminalView& view) {
  view_ = view;
  // What arrives next goes on where this drawing ends.
  cursor_ = Cursor{};
  std::string out;
  for (const Entry& entry : entries_) RenderEntry(entry, view_, cursor_, out);
  const std::string provisional = ProvisionalOf(view_, cursor_);
  out += provisional;
  cursor_.shown = provisional.size();
  return out;
}

std::string TerminalLog::Render() const {
  std::string out;
  // A local cursor keeps Render const and leaves cursor_ as Add needs it.
  Cursor cursor;
  for (const Entry& entry : entries_) RenderEntry(entry, view_, cursor, out);
  return out + ProvisionalOf(view_, cursor);
}

std::string TerminalLog::SavedText() const {
  return WithCrLf(Render());
}

void TerminalLog::Clear() {
  // Clear also resets the dropped count; the view setting stays.
  entries_.clear();
  bytes_ = 0;
  dropped_bytes_ = 0;
  cursor_ = Cursor{};
}

}  // namespace t7366
