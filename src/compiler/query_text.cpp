/*
 * Turns a step's text fields into the quoted argument lists used by the tester's operator
 * commands. BuildQueryText splits a softkey field at its separators into quoted softkeys, an
 * optional numeric ID and a print text, and joins them after the main field's subject and text.
 * BuildSmsText cuts the quoted message out of an SMS text. Both read fields through Field and
 * return strings that callers pass to WriteCommand. WriteCallNumberCommand writes its command
 * itself, and CallPriorityCode maps a priority text to a number.
 */
#include "compiler/query_text.h"

#include <climits>
#include <cmath>
#include <optional>

#include "model/numbers.h"
#include "model/step_fields.h"

namespace t7366 {
namespace {

// Closes one quoted argument and opens the next, so pieces joined with it read a','b and need only
// the outer quotes.
constexpr std::string_view kArgSep = "','";

// An ID text as a whole number; 0 for a text that is not a number.
long long IdNumber(std::string_view text) {
  const std::optional<float> value = ParseNumber(text);
  if (!value) return 0;
  // Rounds to the nearest whole number, then clamps to the int range: "2.6" gives 3, and "1e12"
  // gives INT_MAX.
  const double rounded = std::nearbyint(static_cast<double>(*value));
  if (rounded > INT_MAX) return INT_MAX;
  if (rounded < INT_MIN) return INT_MIN;
  return static_cast<long long>(rounded);
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  if (text.find(from) == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  // Copies the text before each match, then the replacement; the search resumes after the match,
  // so a replacement holding `from` is not scanned again.
  for (std::size_t p; (p = text.find(from, start)) != std::string::npos; start = p + from.size()) {
    out.append(text, start, p - start);
    out += to;
  }
  out.append(text, start);
  text = std::move(out);
}

}  // namespace

std::string BuildQueryText(CompileRun& run, int main_field, std::string_view label,
                           int attr_field) {
  std::string text(Field(run, main_field));
  // The error is reported, but the step goes on with an empty text.
  if (text.empty()) {
    ReportCompileError(run, "Autotest Text is empty for this Command: " + std::string(label));
  }
  std::string attrs;
  // The values -2 and -1 count the first two separators, 0 means the next piece is read as the ID,
  // and a positive value is the ID that was read.
  long long sel = -2;
  if (attr_field != kNoTextField) {
    attrs = Field(run, attr_field);
    // A trailing separator leaves the print text empty, so the box's kind is put in its place.
    if (!attrs.empty() && attrs.back() == kTextSeparator) {
      attrs += attr_field == kQuestionAttributesField ? "Question Box" : "Input Box";
    }
  }
  // Softkeys: the first two separators become argument separators; from the
  // third on (while the ID read stays 0) the text before the separator is the
  // ID and is taken out together with the separator. Built in one pass, so
  // that an answer list of any length costs its length.
  std::string softkeys;
  softkeys.reserve(attrs.size() + 16);
  for (std::size_t pos = 0;;) {
    const std::size_t bar = attrs.find(kTextSeparator, pos);
    if (bar == std::string::npos) {
      // If the field has no separator at all, the softkeys become a single empty-argument
      // separator and any text in the field is dropped.
      if (sel == -2) {
        softkeys = std::string(kArgSep);
      } else {
        softkeys.append(attrs, pos);
      }
      break;
    }
    if (sel != 0) {
      softkeys.append(attrs, pos, bar - pos);
      softkeys += kArgSep;
    } else {
      // The ID piece is not copied. An ID that reads as 0 keeps sel at 0, so the next piece is
      // tried as the ID. Example: "Yes|No|5|Print" gives the softkeys "Yes','No','Print" and sel
      // 5.
      sel = IdNumber(std::string_view(attrs).substr(pos, bar - pos));
    }
    pos = bar + 1;
    if (sel < 0) ++sel;
  }
  attrs = std::move(softkeys);
  std::erase(text, '\n');
  // Built in one string: a step's texts make several of these.
  std::string result;
  result.reserve(text.size() + attrs.size() + 32);
  // Without a third separator, sel is -2 or -1 and no ID is written; a field with exactly two
  // separators writes 0.
  if (sel >= 0) result += std::to_string(sel);
  if (attr_field == kInputAttributesField) {
    // The first softkey of an input box is its flag: "True" selects TXT and anything else selects
    // DEC. Everything up to and including the first "','','" (the flag and the empty piece after
    // it) is then cut off; without that pattern the softkeys are dropped.
    result += attrs.starts_with("True") ? ",TXT" : ",DEC";
    const std::size_t flag_end = attrs.find("','','");
    if (flag_end == std::string::npos) {
      attrs.clear();
    } else {
      attrs.erase(0, flag_end + 6);
    }
  }
  // A main text "Subj|Body" gives ,'Subj','Body'; without a separator the subject is empty.
  const std::size_t subject_end = text.find(kTextSeparator);
  if (subject_end != std::string::npos) {
    result += ",'";
    result.append(text, 0, subject_end);
    result += kArgSep;
    result.append(text, subject_end + 1);
  } else {
    result += ",'','";
    result += text;
  }
  result += kArgSep;
  result += attrs;
  result += '\'';
  // Applied to the finished list, so the subject, text and softkeys are all covered.
  ReplaceAll(result, "\xDF", "ss");
  return result;
}

std::string BuildSmsText(const CompileRun& run, int main_field, int attr_field) {
  const std::string_view g = Field(run, main_field);
  // A text without the separator or the quote pair is kept whole as the
  // display text, with an empty subject or message.
  const std::size_t bar = g.find(kTextSeparator);
  const std::string_view subject =
      bar == std::string_view::npos ? std::string_view() : g.substr(0, bar);
  const std::string_view shown = bar == std::string_view::npos ? g : g.substr(bar + 1);
  std::string_view before = shown, message, after;
  // A single quote with no second one makes the rest of the text the message, with nothing after
  // "^". Example: "Hi|Send 'abc' now" gives the subject "Hi", the message "abc" and the display
  // "Send ^ now".
  if (const std::size_t q1 = shown.find('\''); q1 != std::string_view::npos) {
    before = shown.substr(0, q1);
    const std::string_view rest = shown.substr(q1 + 1);
    const std::size_t q2 = rest.find('\'');
    message = rest.substr(0, q2);
    if (q2 != std::string_view::npos) after = rest.substr(q2 + 1);
  }
  const std::string display = std::string(before) + "^" + std::string(after);
  if (attr_field == kNoTextField) {
    return "'" + std::string(subject) + "','" + display + "','" + std::string(message) + "'";
  }
  const std::string_view k = Field(run, attr_field);
  std::string_view a = k, b, c;
  // The attribute field splits into at most three pieces a|b|c. The piece c is placed unquoted in
  // front and is empty when the field has fewer than two separators.
  if (const std::size_t p1 = k.find(kTextSeparator); p1 != std::string_view::npos) {
    a = k.substr(0, p1);
    b = k.substr(p1 + 1);
    if (const std::size_t p2 = b.find(kTextSeparator); p2 != std::string_view::npos) {
      c = b.substr(p2 + 1);
      b = b.substr(0, p2);
    }
  }
  return std::string(c) + ",'123456','" + std::string(message) + "','" + std::string(subject) +
         "','" + display + "','" + std::string(a) + "','" + std::string(b) + "'";
}

void WriteCallNumberCommand(CompileRun& run, int main_field) {
  if (run.listing) return;
  const std::string_view text = Field(run, main_field);
  const std::size_t q1 = text.find('\'');
  if (q1 == std::string_view::npos) return;
  const std::size_t q2 = text.find('\'', q1 + 1);
  if (q2 == std::string_view::npos) return;
  // Only the text between the first two quotes is sent, so "dial '0123' now" sends 0123.
  WriteCommand(run, "AUTotest:CALL:NUMBer '", text.substr(q1 + 1, q2 - q1 - 1), "'");
}

int CallPriorityCode(std::string_view priority) {
  static constexpr std::string_view kCodes[] = {"4", "3", "2", "1", "0", "B", "A"};
  for (int i = 0; i < 7; ++i) {
    // Returns the position plus one: "4" gives 1, "B" gives 6 and "A" gives 7; 0 means no match.
    if (priority == kCodes[i]) return i + 1;
  }
  return 0;
}

}  // namespace t7366
