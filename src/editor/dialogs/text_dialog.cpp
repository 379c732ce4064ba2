/*
 * Builds the text dialog for one text context of the step. It fills six boxes from a main text
 * field and an optional '|'-separated attribute field, limits typing to the room left in the step,
 * checks numeric boxes when they are left, and writes the fields back on OK. FindContext chooses
 * the context once at opening. Afterwards KindOf recovers the kind from main_field, so each
 * context row's field and kind must agree. The main field holds the subject, a '|', then the
 * multi-line text with each line break stored as "|\n".
 */
#include "editor/dialogs/text_dialog.h"

#include <algorithm>
#include <vector>

#include "editor/window_indexes.h"
#include "model/step_fields.h"
#include "model/step_record.h"
#include "model/text.h"

namespace t7366::dialogs {
namespace {

// The kind decides which boxes are shown, how the attribute field splits into boxes, and which
// numeric checks run.
enum class TextKind { kPlain, kAudioLoop, kQuestion, kInputBox, kVgcsBase, kSmsBase };

constexpr std::string_view kDialHint = "Mark a Dial Number with Quotation Marks (e.g.'123456')";
constexpr std::string_view kSmsHint = "Mark the SMS text with Quotation Marks (e.g.'Hello World')";
constexpr std::string_view kCallProcedure = "Call Procedure";
constexpr std::string_view kSmsProcedure = "SMS Procedure";
// Length limits of the multi-line box: 180 for ordinary contexts and 300 for the two SMS contexts.
// Both are lowered further when the step has less room left.
constexpr std::size_t kTextLimit = 180;
constexpr std::size_t kSmsTextLimit = 300;
constexpr char kSeparator = '|';

// main_field receives the subject and text; attribute_field is kNoTextField when the context has
// no attributes.
struct ContextRow {
  std::string_view title;
  std::string_view group;
  int main_field;
  int attribute_field;
  TextKind kind;
  std::string_view hint;
  std::size_t text_limit;
};

// Context 1: the first checked connect option of this table decides.
struct CallRow {
  int call;  // ChkCall index, -1: none of the others
  ContextRow row;
};
// The rows are tried top down and the first checked option wins, so VGCS call from base beats all
// the others. The last row has call -1 and always matches, which makes "Call from Mobile" the
// fallback and means the loop always returns a row.
constexpr std::array<CallRow, 9> kCallRows = {{
    {kVgcsCallFromBase,
     {"Call from VGCS Base", kCallProcedure, kVgcsBaseTextField, kVgcsGroupField,
      TextKind::kVgcsBase, "", kTextLimit}},
    {kCallFromBase,
     {"Call from Base", kCallProcedure, kCallFromBaseTextField, kNoTextField, TextKind::kPlain, "",
      kTextLimit}},
    {kGprsAttach,
     {"GPRS Attach", kCallProcedure, kGprsAttachTextField, kNoTextField, TextKind::kPlain, "",
      kTextLimit}},
    {kDataCallFromBase,
     {"Data Call from Base", kCallProcedure, kConnectTextField, kNoTextField, TextKind::kPlain, "",
      kTextLimit}},
    {kDataCallFromMobile,
     {"Data Call from Mobile", kCallProcedure, kConnectTextField, kNoTextField, TextKind::kPlain,
      kDialHint, kTextLimit}},
    {kVgcsCallFromMobile,
     {"VGCS Call from Mobile", kCallProcedure, kConnectTextField, kNoTextField, TextKind::kPlain,
      kDialHint, kTextLimit}},
    {kSmsCallFromBase,
     {"SMS Call from Base", kSmsProcedure, kSmsBaseTextField, kSmsBaseAttributesField,
      TextKind::kSmsBase, kSmsHint, kSmsTextLimit}},
    {kSmsCallFromMobile,
     {"SMS Call from Mobile", kSmsProcedure, kSmsMobileTextField, kNoTextField, TextKind::kPlain,
      kSmsHint, kSmsTextLimit}},
    {-1,
     {"Call from Mobile", kCallProcedure, kConnectTextField, kNoTextField, TextKind::kPlain,
      kDialHint, kTextLimit}},
}};

std::optional<ContextRow> FindContext(const TextDialogInputs& inputs) {
  switch (inputs.text_context) {
    case kBtnConnectText:
      for (const CallRow& c : kCallRows) {
        // call < 0 is tested first, so the -1 row never indexes call_checked.
        if (c.call < 0 || inputs.call_checked[static_cast<std::size_t>(c.call)]) return c.row;
      }
      return std::nullopt;
    case kBtnReleaseText:
      return ContextRow{"Release from Mobile",
                        "Release Procedure",
                        kReleaseTextField,
                        kNoTextField,
                        TextKind::kPlain,
                        "",
                        kTextLimit};
    case kBtnAudioText:
      return ContextRow{"Audio Loopback",
                        "Audio Loop Procedure",
                        kAudioLoopTextField,
                        kAudioLoopSoftkeysField,
                        TextKind::kAudioLoop,
                        "",
                        kTextLimit};
    case kBtnQuestionText:
      return ContextRow{"Question",          "General Indication",
                        kQuestionTextField,  kQuestionAttributesField,
                        TextKind::kQuestion, "",
                        kTextLimit};
    case kBtnInputText:
      return ContextRow{
          "Input", "Input Box", kInputTextField, kInputAttributesField, TextKind::kInputBox,
          "",      kTextLimit};
    // Any other text context gives nullopt, and OpenTextDialog then opens nothing.
    default:
      return std::nullopt;
  }
}

// Maps the main fields of the non-plain context rows back to their kinds; every other main field
// is treated as plain.
TextKind KindOf(const TextDialog& dialog) {
  switch (dialog.main_field) {
    case kAudioLoopTextField:
      return TextKind::kAudioLoop;
    case kQuestionTextField:
      return TextKind::kQuestion;
    case kInputTextField:
      return TextKind::kInputBox;
    case kVgcsBaseTextField:
      return TextKind::kVgcsBase;
    case kSmsBaseTextField:
      return TextKind::kSmsBase;
    default:
      return TextKind::kPlain;
  }
}

// Boxes in use per kind, Tbox(0..5).
std::array<bool, kTextBoxCount> BoxesInUse(TextKind kind) {
  switch (kind) {
    case TextKind::kPlain:
      return {true, true, false, false, false, false};
    case TextKind::kAudioLoop:
      return {true, true, true, true, false, false};
    case TextKind::kQuestion:
      return {true, true, true, true, true, true};
    case TextKind::kInputBox:
      return {true, true, false, false, true, true};
    case TextKind::kVgcsBase:
    case TextKind::kSmsBase:
      return {true, true, true, true, true, false};
  }
  return {};
}

// Where the parts of an attribute field go: a box index, kSkip for a part
// that no box shows, kFlag for the input kind flag. The last slot takes the
// rest of the field.
constexpr int kSkip = -1;
constexpr int kFlag = -2;
// The input box, for example, stores "True||12|Prompt": the flag "True", an empty skipped part,
// "12" for box 4 and "Prompt" for box 5.
std::vector<int> AttributeSlots(TextKind kind) {
  switch (kind) {
    case TextKind::kAudioLoop:
    case TextKind::kVgcsBase:
      return {2, 3};
    case TextKind::kQuestion:
      return {2, 3, 4, 5};
    case TextKind::kInputBox:
      return {kFlag, kSkip, 4, 5};
    case TextKind::kSmsBase:
      return {2, 3, 4};
    case TextKind::kPlain:
      break;
  }
  return {};
}

// Splits at most slots - 1 times, and the rest, bars included, goes into the last part.
// "FAIL|PASS|3|" with 4 slots gives "FAIL", "PASS", "3", "". A field with fewer bars gives fewer
// parts, and an empty field gives none.
std::vector<std::string> SplitAttributes(std::string_view field, std::size_t slots) {
  std::vector<std::string> parts;
  if (field.empty() || slots == 0) return parts;
  while (parts.size() + 1 < slots) {
    const std::size_t bar = field.find(kSeparator);
    if (bar == std::string_view::npos) break;
    parts.emplace_back(field.substr(0, bar));
    field.remove_prefix(bar + 1);
  }
  parts.emplace_back(field);
  return parts;
}

constexpr std::string_view kTrue = "True";
constexpr std::string_view kFalse = "False";
constexpr std::string_view kCallPriorityMessage = "Insert Value between 0 and 4 or A or B";

std::string AttributeText(const TextDialog& dialog, TextKind kind) {
  const auto& b = dialog.boxes;
  const std::string bar(1, kSeparator);
  switch (kind) {
    case TextKind::kAudioLoop:
    case TextKind::kVgcsBase:
      return b[2].text + bar + b[3].text;
    case TextKind::kQuestion:
      return b[2].text + bar + b[3].text + bar + b[4].text + bar + b[5].text;
    case TextKind::kInputBox:
      // Writes the flag and an empty second part, matching the kSkip slot when the field is read
      // back.
      return std::string(dialog.input_text_selected ? kTrue : kFalse) + bar + bar + b[4].text +
             bar + b[5].text;
    case TextKind::kSmsBase:
      return b[2].text + bar + b[3].text + bar + b[4].text;
    case TextKind::kPlain:
      break;
  }
  return {};
}

// Record separators and carriage returns are dropped from every box. Outside the multi-line box,
// '|' and newlines are dropped as well, because a '|' in the subject would shift where reopening
// splits the main field.
bool IsDroppedCharacter(int box, char c) {
  if (IsRecordSeparator(c) || c == '\r') return true;
  if (box == kMultiLineBox) return false;
  return c == kSeparator || c == '\n';
}

}  // namespace

// Subject, F1 and F3 (or Group ID and Call Prio.) are typed in upper case.
bool UpperCasesTyping(int box) {
  return box == 0 || box == 2 || box == 3;
}

// Windows-1252 upper case. For example, 'q' becomes 'Q' and 0xE9 becomes 0xC9. The four letters
// whose capitals lie elsewhere in the code page are mapped one by one.
char UpperCaseCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 0x20);
  // Latin-1 letters; 0xF7 is the division sign, 0xDF (sharp s) has no
  // upper-case letter in the code page.
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 0x20);
  switch (u) {
    case 0x9A:  // s caron
      return '\x8A';
    case 0x9C:  // oe
      return '\x8C';
    case 0x9E:  // z caron
      return '\x8E';
    case 0xFF:  // y diaeresis
      return '\x9F';
    default:
      return c;
  }
}

// Each newline costs two because TextToStored puts a '|' before it: "a\nb" has 3 characters and is
// stored as 4.
std::size_t StoredTextLength(std::string_view text) {
  return text.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

std::string TextToStored(std::string_view text) {
  std::string stored;
  stored.reserve(StoredTextLength(text));
  for (char c : text) {
    if (c == '\n') stored.push_back(kSeparator);
    stored.push_back(c);
  }
  return stored;
}

// Only a '|' directly before a newline is removed, so a lone '|' in the stored text is kept, and
// StoredToText undoes TextToStored.
std::string StoredToText(std::string_view stored) {
  std::string text;
  text.reserve(stored.size());
  for (std::size_t i = 0; i < stored.size(); ++i) {
    if (stored[i] == kSeparator && i + 1 < stored.size() && stored[i + 1] == '\n') continue;
    text.push_back(stored[i]);
  }
  return text;
}

std::optional<TextDialog> OpenTextDialog(std::string_view current_step_texts,
                                         const TextDialogInputs& inputs) {
  const std::optional<ContextRow> context = FindContext(inputs);
  if (!context) return std::nullopt;
  TextDialog dialog;
  dialog.title = context->title;
  dialog.group_name = context->group;
  dialog.main_field = context->main_field;
  dialog.attribute_field = context->attribute_field;
  dialog.hint = context->hint;
  dialog.decimal_separator = inputs.decimal_separator;
  dialog.step_name = inputs.step_name;
  dialog.ok_caption = "OK";
  dialog.cancel_caption = "Cancel";
  dialog.input_frame_caption = "Input";
  dialog.input_options = {"Numeric", "Text"};
  // Entries 0..5 label the boxes, 6..8 are unused, and 9, "Text Softkeys", has its visibility set
  // separately.
  dialog.labels = {"&Subject",  "Enter Text for " + std::string(context->group),
                   "F1: &FAIL", "F3: &PASS",
                   "ID",        "Print Text",
                   "",          "",
                   "",          "Text Softkeys"};
  const TextKind kind = context->kind;
  if (kind == TextKind::kVgcsBase) {
    dialog.labels[2] = "Group ID";
    dialog.labels[3] = "Call Prio.";
    dialog.labels[4] = "Listener:";
  } else if (kind == TextKind::kSmsBase) {
    dialog.labels[4] = "Class";
  }

  const std::array<bool, kTextBoxCount> in_use = BoxesInUse(kind);
  for (int box = 0; box < kTextBoxCount; ++box) {
    const auto i = static_cast<std::size_t>(box);
    dialog.boxes[i].visible = in_use[i];
    dialog.label_visible[i] = in_use[i];
  }
  dialog.label_visible[9] =
      kind == TextKind::kAudioLoop || kind == TextKind::kQuestion || kind == TextKind::kSmsBase;
  dialog.input_frame_visible = kind == TextKind::kInputBox;
  // Connect contexts start box 4 at "0". An attribute part or a listener read below overwrites it.
  if (inputs.text_context == kBtnConnectText) dialog.boxes[4].text = "0";

  const std::string main_text = GetStepText(current_step_texts, dialog.main_field);
  // Only the first '|' separates the subject from the text. The sample "DISPLAY|Is the display
  // readable?|\nPress a softkey." gives the subject "DISPLAY" and a two-line text. Without a '|',
  // the subject stays empty.
  const std::size_t bar = main_text.find(kSeparator);
  if (bar == std::string::npos) {
    dialog.boxes[kMultiLineBox].text = StoredToText(main_text);
  } else {
    dialog.boxes[kSubjectBox].text = main_text.substr(0, bar);
    dialog.boxes[kMultiLineBox].text = StoredToText(std::string_view(main_text).substr(bar + 1));
  }
  if (dialog.attribute_field != kNoTextField) {
    const std::vector<int> slots = AttributeSlots(kind);
    const std::vector<std::string> parts =
        SplitAttributes(GetStepText(current_step_texts, dialog.attribute_field), slots.size());
    for (std::size_t p = 0; p < parts.size(); ++p) {
      // parts never holds more entries than slots, so slots[p] is always in range.
      if (slots[p] == kFlag) {
        // Any part starting with "True" selects Text; anything else leaves Numeric.
        dialog.input_text_selected = parts[p].starts_with(kTrue);
      } else if (slots[p] >= 0) {
        dialog.boxes[static_cast<std::size_t>(slots[p])].text = parts[p];
      }
    }
  }
  if (kind == TextKind::kVgcsBase) {
    const std::string listener = GetStepText(current_step_texts, kVgcsListenerField);
    // An empty listener field keeps box 4 as the attribute field or the connect default set it.
    if (!listener.empty()) dialog.boxes[4].text = listener;
  }

  // Capacity of the whole step's texts, measured as stored.
  const long long room =
      std::max(1LL, static_cast<long long>(kStepTextCapacity) -
                        static_cast<long long>(current_step_texts.size()) +
                        static_cast<long long>(StoredTextLength(dialog.boxes[1].text)));
  // The room adds back the box's own stored length because that text is replaced on OK. With the
  // step 50 characters short of capacity and 30 stored in the box, room is 80 and the limit is
  // min(180, 80) = 80. The room never falls below 1.
  dialog.boxes[kMultiLineBox].max_length =
      std::min(context->text_limit, static_cast<std::size_t>(room));
  // The warning is only handed to the front end; the dialog still opens.
  if (room < static_cast<long long>(kCapacityWarning)) {
    dialog.capacity_message = OkMessage("Only " + std::to_string(room) +
                                        " characters can be entered, please define a new test "
                                        "step.");
  }
  return dialog;
}

// Finds the inserted run as the part of the new text between the prefix and suffix it shares with
// the old text. For old "AB" and new "AxyB", the prefix is 1, the suffix is 1 and the inserted run
// is "xy". A deletion gives an empty run and always goes through. Only the inserted characters are
// filtered, upper-cased and limited.
std::string EditTextBox(TextDialog& dialog, int box, std::string_view old_text,
                        std::string_view new_text) {
  if (box < 0 || box >= kTextBoxCount) return std::string(new_text);
  std::size_t prefix = 0;
  while (prefix < old_text.size() && prefix < new_text.size() &&
         old_text[prefix] == new_text[prefix]) {
    ++prefix;
  }
  std::size_t suffix = 0;
  // The suffix is bounded by the lengths after the prefix, so the prefix and suffix never overlap.
  while (suffix < old_text.size() - prefix && suffix < new_text.size() - prefix &&
         old_text[old_text.size() - 1 - suffix] == new_text[new_text.size() - 1 - suffix]) {
    ++suffix;
  }
  const std::string_view inserted = new_text.substr(prefix, new_text.size() - prefix - suffix);
  const std::string_view kept_head = old_text.substr(0, prefix);
  const std::string_view kept_tail = old_text.substr(old_text.size() - suffix);

  const std::size_t limit = dialog.boxes[static_cast<std::size_t>(box)].max_length;
  std::size_t used = StoredTextLength(kept_head) + StoredTextLength(kept_tail);
  std::string accepted;
  for (char c : inserted) {
    if (IsDroppedCharacter(box, c)) continue;
    // Double quotes become single quotes, the marks the dial and SMS hints ask for.
    if (c == '"') c = '\'';
    if (UpperCasesTyping(box)) c = UpperCaseCharacter(c);
    // A newline is counted as stored, with its '|', so it costs 2.
    const std::size_t cost = c == '\n' ? 2 : 1;
    // The insertion stops at the first character that does not fit, and the rest is dropped. With
    // limit 10 and 9 already used, a newline (cost 2) is refused. A limit of 0 means no limit.
    if (limit > 0 && used + cost > limit) break;
    used += cost;
    accepted.push_back(c);
  }
  std::string result = std::string(kept_head) + accepted + std::string(kept_tail);
  // The filtered text replaces the box's text and is returned for the front end to show.
  dialog.boxes[static_cast<std::size_t>(box)].text = result;
  return result;
}

namespace {

// The numeric check of a box of the context, with its message.
DialogStep CheckTextBox(TextDialog& dialog, int box) {
  // VGCS: Group ID 0..10000, Listener 0..65535, and Call Prio. 0..4 or A or B. Other kinds check
  // only box 4, with 0..3 for the SMS class and 0..65535 otherwise. An empty box passes.
  DialogBox& target = dialog.boxes[static_cast<std::size_t>(box)];
  const TextKind kind = KindOf(dialog);
  const char sep = dialog.decimal_separator;
  if (kind == TextKind::kVgcsBase) {
    if (box == 2) return CheckBoxRange(target.text, {"0", 0, 10000}, true, box, sep);
    if (box == 4) return CheckBoxRange(target.text, {"0", 0, 65535}, true, box, sep);
    if (box == 3) {
      // The range check runs without a report, so a letter is not reported as out of range. The
      // text is then upper-cased, so "b" is accepted and kept as "B".
      DialogStep step = CheckBoxRange(target.text, {"0", 0, 4}, false, box, sep);
      if (step.result == kInRange) return step;
      for (char& c : target.text) c = UpperCaseCharacter(c);
      if (target.text == "A" || target.text == "B") return DialogStep{};
      step.message = OkMessage(std::string(kCallPriorityMessage));
      step.focus_box = box;
      return step;
    }
    return {};
  }
  if (box != 4) return {};
  if (kind == TextKind::kSmsBase) return CheckBoxRange(target.text, {"0", 0, 3}, true, box, sep);
  return CheckBoxRange(target.text, {"0", 0, 65535}, true, box, sep);
}

// A label as a message names its box: "Listener:" is "Listener".
std::string BoxName(std::string_view label) {
  // Trailing colons and spaces go, so "Listener:" names its box as "Listener".
  std::string name = WithoutAccessKey(label);
  while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
  return name;
}

}  // namespace

DialogStep LeaveTextBox(TextDialog& dialog, int box) {
  if (dialog.closed || box < 0 || box >= kTextBoxCount) return {};
  // Hidden boxes are never checked.
  if (!dialog.boxes[static_cast<std::size_t>(box)].visible) return {};
  DialogStep step = CheckTextBox(dialog, box);
  // "ID (Question) of step "Call"": the box, in brackets the text it belongs to.
  SayWhichBox(step, BoxOfStep(BoxName(dialog.labels[static_cast<std::size_t>(box)]), dialog.title,
                              dialog.step_name));
  return step;
}

DialogStep PressTextOk(TextDialog& dialog, int focused_box, std::string& current_step_texts) {
  if (dialog.closed) return {};
  // On OK, a failed check of the focused box returns before anything is stored, leaving the dialog
  // open.
  if (focused_box >= 0) {
    DialogStep check = LeaveTextBox(dialog, focused_box);
    if (check.result != kInRange) return check;
  }
  const TextKind kind = KindOf(dialog);
  // The '|' is written even when the subject is empty, so reopening always finds the split and the
  // text is never read as the subject.
  std::string main_text = dialog.boxes[kSubjectBox].text + std::string(1, kSeparator) +
                          TextToStored(dialog.boxes[kMultiLineBox].text);
  // Each field written here goes through ReplaceDoubleQuotes, which also covers quotes that
  // reached a box without going through EditTextBox.
  ReplaceDoubleQuotes(main_text);
  SetStepText(current_step_texts, dialog.main_field, main_text);
  if (dialog.attribute_field != kNoTextField) {
    std::string attributes = AttributeText(dialog, kind);
    ReplaceDoubleQuotes(attributes);
    SetStepText(current_step_texts, dialog.attribute_field, attributes);
  }
  // The listener has its own field; the VGCS attribute field holds only boxes 2 and 3.
  if (kind == TextKind::kVgcsBase) {
    std::string listener = dialog.boxes[4].text;
    ReplaceDoubleQuotes(listener);
    SetStepText(current_step_texts, kVgcsListenerField, listener);
  }
  dialog.closed = true;
  DialogStep step;
  step.closed = true;
  step.stored = true;
  return step;
}

// Nothing is written to the step's texts.
DialogStep CancelTextDialog(TextDialog& dialog) {
  dialog.closed = true;
  DialogStep step;
  step.closed = true;
  return step;
}

// Opens the Question context, which shows all six boxes.
TextDialogInputs SampleTextInputs() {
  TextDialogInputs inputs;
  inputs.text_context = kBtnQuestionText;
  return inputs;
}

// A subject with a two-line text, then the softkeys FAIL and PASS, ID 3 and an empty print text.
std::string SampleTextTexts() {
  std::string texts;
  SetStepText(texts, kQuestionTextField, "DISPLAY|Is the display readable?|\nPress a softkey.");
  SetStepText(texts, kQuestionAttributesField, "FAIL|PASS|3|");
  return texts;
}

}  // namespace t7366::dialogs
