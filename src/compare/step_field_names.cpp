/*
 * Turns a field reference from the comparison into the words the window uses for it, and into the
 * text its value reads as. NameOfField dispatches on the field kind. Options are named by their
 * frame and caption, with BCCH boxes captioned by the context's GSM system, and option groups by
 * their frame. Settings are named from the setting table, and text fields by their dialog title,
 * box label and part. FieldValue decodes the record once and reads the one field, passing texts
 * through Escaped or Quoted so each value stays on one line. ChangeLine and ValueLine join a name
 * and its values into the lines shown.
 */
#include "compare/step_field_names.h"

#include <cstdio>
#include <optional>
#include <span>

#include "editor/dialogs/text_dialog.h"
#include "editor/window_indexes.h"
#include "model/band_plan.h"
#include "model/step_fields.h"
#include "model/step_options.h"
#include "model/step_record.h"

namespace t7366 {
namespace {

// An empty stored value reads as kEmptyValue, so a line never ends in a bare separator.
std::string OrEmpty(std::string_view text) {
  return text.empty() ? std::string(kEmptyValue) : std::string(text);
}

// A TCH list as the numbers it holds: " 5 6 " reads "5 6".
std::string TchList(std::string_view stored) {
  std::string numbers;
  std::size_t i = 0;
  while (i < stored.size()) {
    while (i < stored.size() && stored[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < stored.size() && stored[i] != ' ') ++i;
    // Only runs of non-blanks are appended, each after a single blank, so " 5  6 " and "5 6" both
    // read "5 6".
    if (i > start) {
      if (!numbers.empty()) numbers += ' ';
      numbers.append(stored, start, i - start);
    }
  }
  return numbers;
}

// A caption as the window shows it ("Call from Base " has a blank after it
// to keep its access key clear of the box).
std::string_view Trimmed(std::string_view caption) {
  while (!caption.empty() && caption.back() == ' ') caption.remove_suffix(1);
  return caption;
}

// The frame caption indexed by the control's frame, then ": ", then the control's caption without
// its trailing blanks.
std::string InFrame(FrameIndex frame, std::string_view caption) {
  return std::string(kFrameCaptions[static_cast<std::size_t>(frame)]) + ": " +
         std::string(Trimmed(caption));
}

// A BCCH box reads the band the GSM system gives it; a box that the system
// hides is named by its own caption, as hidden, so that it is not mistaken
// for a shown box of the same band.
std::string BcchBoxName(const OptionField& box, int system) {
  // Whether a box is shown depends on both the system and the box's index in the BCCH array.
  if (BcchBoxVisible(system, box.index)) return InFrame(box.frame, BcchCaption(system, box.index));
  return InFrame(box.frame, box.caption) + " (box hidden under this GSM system)";
}

std::string OptionName(int position, const NamingContext& context) {
  const FlagOwner owner = FlagPositionOwner(position);
  // A flag position no option owns is numbered from 1 for the reader: position 0 reads "Option
  // flag 1".
  if (owner.option == nullptr) {
    return "Option flag " + std::to_string(position + 1) + " (no option of this version)";
  }
  if (owner.array == StepOptionArray::kBcch) return BcchBoxName(*owner.option, context.system);
  return InFrame(owner.option->frame, owner.option->caption);
}

// The buttons of an option group.
std::span<const OptionField> ButtonsOf(int group) {
  // Any group other than kGroupOnFail takes the uplink slot buttons.
  return OptionsOf(group == kGroupOnFail ? StepOptionArray::kFail : StepOptionArray::kULSlot);
}

// An option group is named by the frame its buttons sit in, its value by
// the caption of the button chosen.
std::string GroupName(int group) {
  // The group takes the frame of its first button.
  return std::string(kFrameCaptions[static_cast<std::size_t>(ButtonsOf(group).front().frame)]);
}

std::string GroupChoice(int group, int choice) {
  const std::span<const OptionField> buttons = ButtonsOf(group);
  // OptionChoice gives -1 when no button's flag is set; that, and any index past the buttons,
  // reads "(none)".
  if (choice < 0 || static_cast<std::size_t>(choice) >= buttons.size()) return "(none)";
  return std::string(Trimmed(buttons[static_cast<std::size_t>(choice)].caption));
}

// The connect option's text is edited in a Text dialog named after the
// option that the step checks (a data call's text is the call from
// mobile's field); the dialog's own logic says which.
std::string ConnectDialogTitle(int number, std::string_view flags) {
  // Opens the Text dialog as the connect text button would, with the call option taken from this
  // record's flags.
  dialogs::TextDialogInputs inputs;
  inputs.text_context = kBtnConnectText;
  inputs.call_checked = DecodeOptionFlags(flags).call;
  const std::optional<dialogs::TextDialog> dialog = dialogs::OpenTextDialog({}, inputs);
  // The dialog's title is used only when its main field is this text field; otherwise the empty
  // result leaves the table's label in place.
  return dialog && dialog->main_field == number ? dialog->title : std::string();
}

FieldName TextFieldName(FieldRef field, const NamingContext& context) {
  FieldName name;
  const TextFieldInfo info = DescribeTextField(field.index);
  if (info.family == nullptr) {
    name.what = "Step text field " + std::to_string(field.index) + " (no box of this version)";
    return name;
  }
  const TextFieldFamily& family = *info.family;
  std::string label = info.label;
  // Only a text-shaped field of the Text dialog can take its label from the connect dialog.
  if (family.dialog == StepDialog::kText && family.shape == TextFieldShape::kText) {
    if (std::string title = ConnectDialogTitle(field.index, context.flags); !title.empty()) {
      label = std::move(title);
    }
  }
  name.what = std::string(StepDialogTitle(family.dialog)) + ": " + label;
  // Parts are numbered from 1, and 0 names the whole field. A part past the table's names gets no
  // suffix, and a part the table leaves unnamed reads "part N".
  if (field.part > 0 && static_cast<std::size_t>(field.part) <= family.parts.size()) {
    const std::string_view part = family.parts[static_cast<std::size_t>(field.part - 1)];
    name.what += ", ";
    name.what += part.empty() ? "part " + std::to_string(field.part) : std::string(part);
  }
  name.unit = std::string(family.unit);
  // Boxed names are joined to their value with a blank rather than ": " in ValueLine.
  name.boxed = true;
  return name;
}

std::string TextFieldValue(FieldRef field, std::string_view texts) {
  const std::string_view text = StepTextField(texts, field.index);
  const TextFieldInfo info = DescribeTextField(field.index);
  const TextFieldShape shape = info.family != nullptr ? info.family->shape : TextFieldShape::kText;
  if (field.part == 0) {
    if (text.empty()) return std::string(kEmptyValue);
    // A whole number field reads bare, and any other whole field reads in quotes.
    return shape == TextFieldShape::kNumber ? Escaped(text) : Quoted(text);
  }
  const TextParts split = TextFieldParts(field.index, text);
  // A part beyond those the split found is empty, as is any part of a field with no table row
  // (count 0).
  if (field.part > split.count) return std::string(kEmptyValue);
  const std::string_view part = split.parts[static_cast<std::size_t>(field.part - 1)];
  if (part.empty()) return std::string(kEmptyValue);
  // An operator text keeps its line breaks as "|" and a line feed; it reads
  // as the dialog shows it.
  if (shape == TextFieldShape::kText) return Quoted(dialogs::StoredToText(part));
  return Quoted(part);
}

}  // namespace

NamingContext ContextOf(std::string_view record, int system) {
  NamingContext context;
  context.system = system;
  context.flags = RecordFlags(record);
  return context;
}

// Only options set check, so ChangeLine writes just their new state.
FieldName NameOfField(FieldRef field, const NamingContext& context) {
  FieldName name;
  switch (field.kind) {
    case FieldKind::kName:
      name.what = "Name";
      break;
    case FieldKind::kOption:
      name.what = OptionName(field.index, context);
      name.check = true;
      break;
    case FieldKind::kOptionChoice:
      name.what = GroupName(field.index);
      break;
    case FieldKind::kFlags:
      name.what = "Option flags";
      break;
    case FieldKind::kSetting:
      // An index outside the setting table is named by its number rather than read from the table.
      if (field.index >= 0 && field.index < kSettingCount) {
        const SettingField& setting = kSettingFields[static_cast<std::size_t>(field.index)];
        name.what = setting.name;
        name.unit = setting.unit;
      } else {
        name.what = "Setting " + std::to_string(field.index);
      }
      break;
    case FieldKind::kText:
      return TextFieldName(field, context);
    case FieldKind::kTextTail:
      name.what = "Step texts after the last field";
      break;
    case FieldKind::kRecord:
      name.what = "Record";
      break;
  }
  return name;
}

std::string FieldValue(FieldRef field, std::string_view record, const NamingContext&) {
  // A whole-record field is quoted before decoding, so a damaged record is never split.
  if (field.kind == FieldKind::kRecord) return Quoted(record);
  const StepRecordView parts = DecodeStepRecord(record);
  switch (field.kind) {
    case FieldKind::kName:
      return Quoted(parts.name);
    case FieldKind::kOption:
      return GetOptionFlag(parts.flags, field.index) ? "checked" : "unchecked";
    case FieldKind::kOptionChoice: {
      return GroupChoice(field.index, OptionChoice(parts.flags, field.index));
    }
    case FieldKind::kFlags:
      return OrEmpty(parts.flags);
    case FieldKind::kSetting: {
      if (field.index < 0 || field.index >= kSettingCount) return std::string(kEmptyValue);
      const std::string_view stored = parts.settings[static_cast<std::size_t>(field.index)];
      // The TCH lists read through TchList, so stored lists that differ only in blanks read the
      // same.
      const bool list = field.index == kTchChannels || field.index == kTchPowerLevels;
      return OrEmpty(list ? TchList(stored) : Escaped(stored));
    }
    case FieldKind::kText:
      return TextFieldValue(field, parts.texts);
    case FieldKind::kTextTail: {
      const std::string_view tail = StepTextTail(parts.texts);
      return tail.empty() ? std::string(kEmptyValue) : Quoted(tail);
    }
    case FieldKind::kRecord:
      break;
  }
  // Reached only through kRecord's break.
  return Quoted(record);
}

std::string Quoted(std::string_view text) {
  return "'" + Escaped(text) + "'";
}

// The backslash is doubled so that a backslash in the text cannot be mistaken for an escape added
// here.
std::string Escaped(std::string_view text) {
  std::string quoted;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      quoted += "\\n";
    } else if (c == '\r') {
      quoted += "\\r";
    } else if (c == '\t') {
      quoted += "\\t";
    } else if (c == '\\') {
      quoted += "\\\\";
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[5];
      // "\xNN" is four characters, and the fifth byte holds the terminator; a byte of 0x01 reads
      // "\x01".
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted;
}

std::string ChangeLine(const FieldName& name, std::string_view old_value,
                       std::string_view new_value) {
  // A check box reads its name and new state only, e.g. "Measurements: Rx Qual checked".
  if (name.check) return name.what + " " + std::string(new_value);
  // The unit follows both values once: "RF Level: -60.0 -> -70.0 dBm".
  return ValueLine(name, std::string(old_value) + " -> " + std::string(new_value));
}

std::string ValueLine(const FieldName& name, std::string_view value) {
  // A check box reads by its name alone, and the value passed is not written.
  if (name.check) return name.what;
  std::string line = name.what + (name.boxed ? " " : ": ") + std::string(value);
  if (!name.unit.empty()) line += " " + name.unit;
  return line;
}

}  // namespace t7366
