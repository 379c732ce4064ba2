#include "compare/step_field_names.h"

#include <cstdio>

#include "model/step_options.h"
#include "model/step_record.h"

namespace t7366 {
namespace {

constexpr std::string_view kEmpty = "(empty)";

std::string OrEmpty(std::string_view text) {
  return text.empty() ? std::string(kEmpty) : std::string(text);
}

// A TCH list as the numbers it holds: " 5 6 " reads "5 6".
std::string TchList(std::string_view stored) {
  std::string numbers;
  std::size_t i = 0;
  while (i < stored.size()) {
    while (i < stored.size() && stored[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < stored.size() && stored[i] != ' ') ++i;
    if (i > start) {
      if (!numbers.empty()) numbers += ' ';
      numbers.append(stored, start, i - start);
    }
  }
  return numbers;
}

}  // namespace

NamingContext ContextOf(std::string_view record, int system) {
  NamingContext context;
  context.system = system;
  context.flags = RecordFlags(record);
  return context;
}

FieldName NameOfField(FieldRef field, const NamingContext&) {
  FieldName name;
  switch (field.kind) {
    case FieldKind::kName:
      name.what = "Name";
      break;
    case FieldKind::kOption:
      name.what = "Option flag " + std::to_string(field.index);
      name.check = true;
      break;
    case FieldKind::kOptionChoice:
      name.what = "Option group " + std::to_string(field.index);
      break;
    case FieldKind::kFlags:
      name.what = "Option flags";
      break;
    case FieldKind::kSetting:
      name.what = "Setting " + std::to_string(field.index);
      break;
    case FieldKind::kText:
      name.what = "Text field " + std::to_string(field.index);
      break;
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
  if (field.kind == FieldKind::kRecord) return Quoted(record);
  const StepRecordView parts = DecodeStepRecord(record);
  switch (field.kind) {
    case FieldKind::kName:
      return Quoted(parts.name);
    case FieldKind::kOption:
      return GetOptionFlag(parts.flags, field.index) ? "checked" : "unchecked";
    case FieldKind::kOptionChoice: {
      const int choice = OptionChoice(parts.flags, field.index);
      return choice < 0 ? "(none)" : std::to_string(choice);
    }
    case FieldKind::kFlags:
      return OrEmpty(parts.flags);
    case FieldKind::kSetting: {
      if (field.index < 0 || field.index >= kSettingCount) return std::string(kEmpty);
      const std::string_view stored = parts.settings[static_cast<std::size_t>(field.index)];
      const bool list = field.index == kTchChannels || field.index == kTchPowerLevels;
      return OrEmpty(list ? TchList(stored) : Escaped(stored));
    }
    case FieldKind::kText: {
      const std::string_view text = StepTextField(parts.texts, field.index);
      return text.empty() ? std::string(kEmpty) : Quoted(text);
    }
    case FieldKind::kTextTail: {
      const std::string_view tail = StepTextTail(parts.texts);
      return tail.empty() ? std::string(kEmpty) : Quoted(tail);
    }
    case FieldKind::kRecord:
      break;
  }
  return Quoted(record);
}

std::string Quoted(std::string_view text) {
  return "'" + Escaped(text) + "'";
}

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
  if (name.check) return name.what + " " + std::string(new_value);
  std::string line = name.what + ": " + std::string(old_value) + " -> " + std::string(new_value);
  if (!name.unit.empty()) line += " " + name.unit;
  return line;
}

std::string ValueLine(const FieldName& name, std::string_view value) {
  if (name.check) return name.what;
  std::string line = name.what + ": " + std::string(value);
  if (!name.unit.empty()) line += " " + name.unit;
  return line;
}

}  // namespace t7366
