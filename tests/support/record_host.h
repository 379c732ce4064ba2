// A CompileHost for tests: holds a test set and "loads" a row with the
// window's own split of a record (DecodeStepRecord) and choice of the TCH
// channel rows (StepChannelRows), each option control taking its flag as it
// stands: the click rules between the options are the window's, so a test
// here gives each step the options it means. Message boxes are answered
// from a queue and every call is recorded.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "compiler/compile_host.h"
#include "model/cfg_file.h"
#include "model/step_options.h"

namespace t7366::test {

class RecordHost : public CompileHost {
 public:
  explicit RecordHost(TestSetState set = {}) : set_(std::move(set)) {}

  // Test set.
  const std::string& TestSetFileName() const override { return set_.file_name; }
  const std::string& TestSetName() const override { return set_.name; }
  int TesterModel() const override { return set_.model; }
  bool SystemSelected(int i) const override { return set_.system == i; }
  int NetworkMcc() const override { return set_.mcc; }
  int NetworkMnc() const override { return set_.mnc; }
  void SaveTestSetAs() override;

  // Test list.
  int RowCount() const override { return static_cast<int>(set_.rows.size()); }
  const std::string& RowText(int row) const override;
  void SelectRow(int row) override;

  // The loaded step.
  bool ChkCall(int i) const override { return Flag(call_, i); }
  bool ChkRelease(int i) const override { return Flag(release_, i); }
  bool ChkMeas(int i) const override { return Flag(meas_, i); }
  bool ChkBCCH(int i) const override { return Flag(bcch_, i); }
  bool OptFail(int i) const override { return Flag(fail_, i); }
  bool OptULSlot(int i) const override {
    return i == kTwoTxSlots ? two_slots_ : (i == kOneTxSlot && !two_slots_);
  }
  const std::string& TxtSetting(int i) const override;
  const std::string& TestName() const override { return name_; }
  const std::string& CurrentStepTexts() const override { return texts_; }
  std::string ChkBCCHCaption(int i) const override;
  int TchChannelRowCount() const override { return static_cast<int>(channel_rows_.size()); }
  std::string TchChannelRowText(int row) const override;

  // The person.
  MsgResult ShowMessage(const MessageBoxSpec& box) override;
  void SetBusyCursor(bool busy) override { busy_ = busy; }
  bool ShowOutput(const std::string& path, bool listing, const std::string& note) override;

  bool PlainScriptRequested() const override { return plain_; }

  // Test controls.
  TestSetState& set() { return set_; }
  std::deque<MsgResult> answers;                          // next answers; empty: Yes (or OK)
  std::vector<MessageBoxSpec> messages;                   // every message shown
  std::function<void(const MessageBoxSpec&)> on_message;  // runs while a box is open
  std::vector<std::string> viewed;                        // every file shown
  std::vector<bool> viewed_listing;                       // ... whether it was the listing
  std::vector<std::string> viewed_notes;                  // ... and what was said with it
  bool viewer_available = true;
  std::string save_as_name;  // the name "save as" gives the set
  int save_as_calls = 0;
  int selected_row = -1;
  bool busy() const { return busy_; }
  void set_plain(bool plain) { plain_ = plain; }

 private:
  template <std::size_t N>
  static bool Flag(const std::array<bool, N>& flags, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < N && flags[static_cast<std::size_t>(i)];
  }

  TestSetState set_;
  std::array<bool, kCallCount> call_{};
  std::array<bool, kReleaseCount> release_{};
  std::array<bool, kMeasCount> meas_{};
  std::array<bool, kBcchCount> bcch_{};
  std::array<bool, kFailCount> fail_{};
  bool two_slots_ = false;
  std::array<std::string, kSettingCount> settings_;
  std::string name_;
  std::string texts_;
  std::vector<std::string> channel_rows_;
  bool busy_ = false;
  bool plain_ = false;
};

}  // namespace t7366::test
