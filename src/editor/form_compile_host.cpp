/*
 * Answers the compiler's questions straight from the main form: test set header values, rows,
 * check boxes, option buttons and setting texts are read as they stand, with no copy taken. An
 * index outside a control array gives false or an empty string rather than reaching into the
 * array. Selecting a row goes through SetTestListIndex, the same call a list row click uses, and
 * messages, the busy cursor, listings and the port text go through the form's ui.
 */
#include "editor/form_compile_host.h"

#include "editor/file_commands.h"
#include "editor/menu_commands.h"

namespace t7366 {
namespace {

// Checks the bounds before indexing, so a negative index or one at or past N gives false without
// reading the array.
template <typename Control, std::size_t N>
bool CheckedAt(const std::array<Control, N>& controls, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < N &&
         IsChecked(controls[static_cast<std::size_t>(i)]);
}

// A static empty string, so the methods that return a reference still have one that outlives the
// call when the index is out of range.
const std::string kEmpty;

}  // namespace

const std::string& FormCompileHost::TestSetFileName() const {
  return form_.set.file_name;
}
const std::string& FormCompileHost::TestSetName() const {
  return form_.set.name;
}
int FormCompileHost::TesterModel() const {
  return form_.set.model;
}
// Only GSM system indexes 1 to kLastGsmSystem can count as selected; any other index gives false
// even where OptSystem has an entry for it.
bool FormCompileHost::SystemSelected(int i) const {
  return i >= 1 && i <= kLastGsmSystem && CheckedAt(form_.OptSystem, i);
}
int FormCompileHost::NetworkMcc() const {
  return form_.set.mcc;
}
int FormCompileHost::NetworkMnc() const {
  return form_.set.mnc;
}
// Always opens the save dialog; if the user cancels or the write fails, the test set keeps its old
// file name.
void FormCompileHost::SaveTestSetAs() {
  SaveTestSet(form_, true);
}

int FormCompileHost::RowCount() const {
  return static_cast<int>(form_.set.rows.size());
}
const std::string& FormCompileHost::RowText(int row) const {
  // An out-of-range row gives the shared empty string instead of indexing the rows.
  if (row < 0 || row >= RowCount()) return kEmpty;
  return form_.set.rows[static_cast<std::size_t>(row)];
}
void FormCompileHost::SelectRow(int row) {
  SetTestListIndex(form_, row);
}

bool FormCompileHost::ChkCall(int i) const {
  return CheckedAt(form_.ChkCall, i);
}
bool FormCompileHost::ChkRelease(int i) const {
  return CheckedAt(form_.ChkRelease, i);
}
bool FormCompileHost::ChkMeas(int i) const {
  return CheckedAt(form_.ChkMeas, i);
}
bool FormCompileHost::ChkBCCH(int i) const {
  return CheckedAt(form_.ChkBCCH, i);
}
bool FormCompileHost::OptFail(int i) const {
  return CheckedAt(form_.OptFail, i);
}
bool FormCompileHost::OptULSlot(int i) const {
  return CheckedAt(form_.OptULSlot, i);
}
const std::string& FormCompileHost::TxtSetting(int i) const {
  if (i < 0 || i >= kSettingCount) return kEmpty;
  return form_.TxtSetting[static_cast<std::size_t>(i)].text;
}
const std::string& FormCompileHost::TestName() const {
  return form_.TestName.text;
}
const std::string& FormCompileHost::CurrentStepTexts() const {
  return form_.CurrentStepTexts;
}
// Returned by value, so an out-of-range index can simply give an empty string.
std::string FormCompileHost::ChkBCCHCaption(int i) const {
  if (i < 0 || i >= kBcchCount) return {};
  return form_.ChkBCCH[static_cast<std::size_t>(i)].caption;
}
// Counts every row the channel list offers, selected or not.
int FormCompileHost::TchChannelRowCount() const {
  return static_cast<int>(form_.TCHList[kTchChannels].items.size());
}
std::string FormCompileHost::TchChannelRowText(int row) const {
  if (row < 0 || row >= TchChannelRowCount()) return {};
  return form_.TCHList[kTchChannels].items[static_cast<std::size_t>(row)];
}

MsgResult FormCompileHost::ShowMessage(const MessageBoxSpec& box) {
  return form_.ui->ShowMessage(box);
}
void FormCompileHost::SetBusyCursor(bool busy) {
  form_.ui->SetBusyCursor(busy);
}
bool FormCompileHost::ShowOutput(const std::string& path, bool listing, const std::string& note) {
  ListingSource source;
  source.path = path;
  source.test_set_name = form_.set.name;
  // A request without a listing is passed on as a plain script.
  source.plain_script = !listing;
  source.note = note;
  return form_.ui->ShowListing(source);
}

std::string FormCompileHost::DownloadTarget() const {
  // The stored baud rate index is turned into a rate by BaudRate before the ui builds the port
  // text.
  return form_.ui->DownloadPortText(form_.set.com_port, BaudRate(form_.set.baud_rate_index));
}

bool FormCompileHost::PlainScriptRequested() const {
  // True only when the whole command line equals kPlainScriptCommandLine.
  return form_.command_line == kPlainScriptCommandLine;
}

}  // namespace t7366
