/*
 * Builds the BER/FER or BLER dialog from the loaded step's texts, checks a box against its step
 * field's range when the box is left, and writes the boxes back on OK. Opening, checking and
 * storing all map a box id to a field through BerBoxField, so they agree on which boxes are
 * stored. A box whose field is 0 is hidden and never written. The bler flag is copied in at
 * opening and picks the field set and labels for the dialog's whole life.
 */
#include "editor/dialogs/ber_dialog.h"

#include "model/step_fields.h"
#include "model/step_record.h"
#include "model/text.h"

namespace t7366::dialogs {
namespace {

// The dialog's box arrays, each kBerLevelCount boxes long but the last.
constexpr std::array<std::string_view, 4> kBoxArrays = {"BERLevel", "BERLimit", "FERLimit",
                                                        "BERFERsample"};

StepDialog DialogOf(bool bler) {
  return bler ? StepDialog::kBler : StepDialog::kBerFer;
}

}  // namespace

// The id splits into an array and an index: box 19 gives array 19 / 8 = 2 (FERLimit) and index 19
// - 16 = 3. Ids outside 0..26 give 0, which every caller here reads as not stored.
int BerBoxField(bool bler, int box) {
  if (box < 0 || box >= kBerBoxCount) return 0;
  const int array = box / kBerLevelCount;
  return TextFieldOfBox(DialogOf(bler), kBoxArrays[static_cast<std::size_t>(array)],
                        box - array * kBerLevelCount);
}

BoxRange BerBoxRange(const BerDialog& dialog, int box) {
  const TextFieldInfo field = DescribeTextField(BerBoxField(dialog.bler, box));
  // The uplink slots box is stored in no field, and never shown.
  if (field.family == nullptr) return {"0", 1, 2};
  // The range comes from the field family, passed through RangeFor together with the model row and
  // system choice copied from the main window at opening.
  return RangeFor(field.family->range, field.family->model_limits, dialog.model_row,
                  dialog.system_one);
}

BerDialog OpenBerDialog(std::string_view current_step_texts, const BerDialogInputs& inputs) {
  BerDialog dialog;
  dialog.bler = inputs.bler;
  dialog.title = inputs.bler ? "BLER-USF / BLER-BCS" : "BER/FER";
  dialog.ok_caption = "OK";
  dialog.cancel_caption = "Cancel";
  dialog.decimal_separator = inputs.decimal_separator;
  dialog.model_row = inputs.model_row;
  dialog.system_one = inputs.system_one;
  dialog.step_name = inputs.step_name;
  for (int i = 0; i < kBerLevelCount; ++i) {
    const std::string n = std::to_string(i + 1);
    // The '&' marks an access key; LeaveBerBox strips it with WithoutAccessKey before the label
    // names the box in a message.
    dialog.labels[static_cast<std::size_t>(BerLevelBox(i))] = "RF-Level-&" + n;
    dialog.units[static_cast<std::size_t>(BerLevelBox(i))] = "dBm";
    dialog.labels[static_cast<std::size_t>(BerLimitBox(i))] =
        (inputs.bler ? "BLER-USF-" : "BER-Err-") + n;
    dialog.units[static_cast<std::size_t>(BerLimitBox(i))] = "%";
    dialog.labels[static_cast<std::size_t>(FerLimitBox(i))] =
        (inputs.bler ? "BLER-BCS-" : "FER-Err-") + n;
    dialog.units[static_cast<std::size_t>(FerLimitBox(i))] = "%";
  }
  dialog.labels[static_cast<std::size_t>(BerSampleBox(0))] = inputs.bler ? "Blocks" : "Samples";
  dialog.labels[static_cast<std::size_t>(BerSampleBox(1))] = "notused UL Slots";
  dialog.labels[static_cast<std::size_t>(BerSampleBox(2))] = "DL Slots";
  for (int box = 0; box < kBerBoxCount; ++box) {
    DialogBox& b = dialog.boxes[static_cast<std::size_t>(box)];
    const int field = BerBoxField(inputs.bler, box);
    b.visible = field > 0;  // the uplink slots box is never stored, so never shown
    // A hidden box keeps an empty text and is skipped by both LeaveBerBox and PressBerOk.
    if (field > 0) b.text = GetStepText(current_step_texts, field);
  }
  return dialog;
}

DialogStep LeaveBerBox(BerDialog& dialog, int box) {
  if (dialog.closed || box < 0 || box >= kBerBoxCount) return {};
  const auto i = static_cast<std::size_t>(box);
  DialogBox& b = dialog.boxes[i];
  // A hidden box is never checked: leaving it gives the default step, whose result is kInRange.
  if (!b.visible) return {};
  DialogStep step =
      CheckBoxRange(b.text, BerBoxRange(dialog, box), true, box, dialog.decimal_separator);
  SayWhichBox(step,
              BoxOfStep(WithoutAccessKey(dialog.labels[i]), dialog.units[i], dialog.step_name));
  return step;
}

DialogStep PressBerOk(BerDialog& dialog, int focused_box, std::string& current_step_texts) {
  if (dialog.closed) return {};
  // Only the focused box is checked here. A failed check returns its message and focus step, so
  // nothing is stored and the dialog stays open.
  if (focused_box >= 0) {
    DialogStep check = LeaveBerBox(dialog, focused_box);
    if (check.result != kInRange) return check;
  }
  // Every stored box is written back, changed or not, so an empty box empties its field.
  for (int box = 0; box < kBerBoxCount; ++box) {
    const int field = BerBoxField(dialog.bler, box);
    if (field > 0) {
      SetStepText(current_step_texts, field, dialog.boxes[static_cast<std::size_t>(box)].text);
    }
  }
  dialog.closed = true;
  DialogStep step;
  step.closed = true;
  step.stored = true;
  return step;
}

DialogStep CancelBerDialog(BerDialog& dialog) {
  dialog.closed = true;
  DialogStep step;
  step.closed = true;
  return step;
}

// Plain BER/FER mode on model row 1. The system choice keeps its default.
BerDialogInputs SampleBerInputs() {
  BerDialogInputs inputs;
  inputs.bler = false;
  inputs.model_row = 1;
  return inputs;
}

// Fills three of the eight levels, their two limits each and the sample count. The other levels
// and the DL slots stay unset, so their boxes open empty.
std::string SampleBerTexts() {
  std::string texts;
  const std::array<std::string_view, 3> levels = {"-102.0", "-104.0", "-108.0"};
  for (int i = 0; i < 3; ++i) {
    SetStepText(texts, BerBoxField(false, BerLevelBox(i)), levels[static_cast<std::size_t>(i)]);
    SetStepText(texts, BerBoxField(false, BerLimitBox(i)), "2.44");
    SetStepText(texts, BerBoxField(false, FerLimitBox(i)), "0.10");
  }
  SetStepText(texts, BerBoxField(false, BerSampleBox(0)), "10000");
  return texts;
}

}  // namespace t7366::dialogs
