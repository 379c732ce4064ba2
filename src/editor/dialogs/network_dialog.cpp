/*
 * Shows the test set's MCC and MNC and reads them back. Opening pads the codes to the widths the
 * file holds. OK reads both boxes and writes to the caller's ints only when both fit; otherwise it
 * reports the first box that does not.
 */
#include "editor/dialogs/network_dialog.h"

#include <utility>

namespace t7366::dialogs {

NetworkDialog OpenNetworkDialog(int mcc, int mnc, std::string test_set_name) {
  NetworkDialog dialog;
  dialog.test_set_name = std::move(test_set_name);
  dialog.title = "Network Parameter";
  dialog.labels = {"MCC", "MNC"};
  dialog.ok_caption = "OK";
  dialog.cancel_caption = "Cancel";
  dialog.boxes[kMccBox].text = ZeroPadded(mcc, 3);
  dialog.boxes[kMncBox].text = ZeroPadded(mnc, 2);
  return dialog;
}

std::optional<int> ReadNetworkCode(std::string_view text, int max) {
  const std::optional<int> value = ToInt16(LeadingNumber(text));
  // A text ToInt16 cannot read, or a value outside 0..max, both give nullopt. So "1000" fails for
  // the MCC and "-1" fails for either code.
  if (!value || *value < 0 || *value > max) return std::nullopt;
  return value;
}

DialogStep PressNetworkOk(NetworkDialog& dialog, int& mcc, int& mnc) {
  DialogStep step;
  if (dialog.closed) return step;
  const std::optional<int> new_mcc = ReadNetworkCode(dialog.boxes[kMccBox].text, kMccMax);
  const std::optional<int> new_mnc = ReadNetworkCode(dialog.boxes[kMncBox].text, kMncMax);
  if (!new_mcc || !new_mnc) {
    step.result = kNotANumber;
    // When both codes fail, the MCC box is reported, because new_mcc is empty.
    const int box = new_mcc ? kMncBox : kMccBox;
    step.message = OkMessage(RangeMessage(0, new_mcc ? kMncMax : kMccMax));
    step.message->informative_text =
        dialog.labels[static_cast<std::size_t>(box)] +
        (dialog.test_set_name.empty() ? " of the test set"
                                      : " of test set \"" + dialog.test_set_name + "\"");
    step.focus_box = box;
    return step;
  }
  // Both codes are assigned only after both have passed, so a failure leaves mcc and mnc as they
  // were.
  mcc = *new_mcc;
  mnc = *new_mnc;
  dialog.closed = true;
  step.closed = true;
  step.stored = true;
  return step;
}

// Only the dialog closes; the caller's codes are not touched.
DialogStep CancelNetworkDialog(NetworkDialog& dialog) {
  dialog.closed = true;
  DialogStep step;
  step.closed = true;
  return step;
}

}  // namespace t7366::dialogs
