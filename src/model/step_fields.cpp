/*
 * Lookups over the constant tables of step_fields.h, keeping no state of their own. RangeFor puts
 * a model's RF limits into a table range. DescribeTextField and TextFieldOfBox map between field
 * numbers and dialog boxes by scanning kTextFields family by family. The remaining functions build
 * dialog titles, box labels and the box part of messages.
 */
#include "model/step_fields.h"

namespace t7366 {

NumberRange RangeFor(const NumberRange& range, ModelLimits limits, int model_row, bool system_one) {
  NumberRange result = range;
  // kRfLevel replaces both limits. kRfLevelHigh replaces only the high one, so BER and BLER levels
  // keep their table low of -117.
  if (limits == ModelLimits::kRfLevel) {
    result.low = static_cast<float>(RfLevelMin(model_row, system_one));
  }
  if (limits != ModelLimits::kNone) {
    result.high = static_cast<float>(RfLevelMax(model_row, system_one));
  }
  return result;
}

std::string_view StepDialogTitle(StepDialog dialog) {
  switch (dialog) {
    case StepDialog::kText:
      return "Text";
    case StepDialog::kLimits:
      return "Limits";
    case StepDialog::kBerFer:
      return "BER/FER";
    case StepDialog::kBler:
      break;
  }
  // kBler, and any value outside the four enumerators, falls through to this title.
  return "BLER-USF / BLER-BCS";
}

TextFieldInfo DescribeTextField(int number) {
  TextFieldInfo info;
  info.number = number;
  for (const TextFieldFamily& family : kTextFields) {
    // A number between families, such as 38, leaves family null, box -1 and the key and label
    // empty.
    if (number < family.first || number >= family.first + family.count) continue;
    const int offset = number - family.first;
    info.family = &family;
    info.member = family.first_member + offset;
    // Number families have one box per member, while text and parts fields start at first_box.
    // Field 65 gives offset 1, member 30, box 21 and label "Level 30 +/-".
    info.box = family.first_box + (family.shape == TextFieldShape::kNumber ? offset : 0);
    info.label = std::string(family.name);
    info.key = std::string(family.key);
    if (family.count > 1) {
      const std::string member = std::to_string(info.member);
      info.key += "." + member;
      info.label += member;
      // The limits dialog writes "Level 10+/-" and "Level 11+/-".
      std::string_view suffix = family.label_suffix;
      const bool power = family.id == TextFieldId::kPowerTolerance;
      // Drops the blank of " +/-".
      if (power && (info.member == 10 || info.member == 11)) suffix.remove_prefix(1);
      info.label += suffix;
    }
    break;
  }
  return info;
}

std::string TextFieldLabel(int number) {
  return DescribeTextField(number).label;
}

int TextFieldOfBox(StepDialog dialog, std::string_view box, int index) {
  for (const TextFieldFamily& family : kTextFields) {
    if (family.dialog != dialog || family.box != box) continue;
    const int offset = index - family.first_box;
    // A text or parts field answers only to its first box. PLLimit 21 skips the low power family
    // (offset 21 is not below 20) and finds 64 + 1 = 65.
    const int members = family.shape == TextFieldShape::kNumber ? family.count : 1;
    if (offset >= 0 && offset < members) return family.first + offset;
  }
  return 0;
}

std::vector<int> TextFieldNumbers() {
  std::vector<int> numbers;
  for (const TextFieldFamily& family : kTextFields) {
    // The result is ascending because TextFieldTable makes families follow each other in number
    // order.
    for (int n = family.first; n < family.first + family.count; ++n) numbers.push_back(n);
  }
  return numbers;
}

std::string BoxOfStep(std::string_view name, std::string_view unit, std::string_view step_name) {
  std::string text(name);
  if (!unit.empty()) text += " (" + std::string(unit) + ")";
  // ("RF Level", "dBm", "") gives "RF Level (dBm) of an unnamed step".
  text += step_name.empty() ? " of an unnamed step" : " of step \"" + std::string(step_name) + "\"";
  return text;
}

}  // namespace t7366
