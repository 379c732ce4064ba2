// A CompileHost for tests: holds a test set and "loads" a row by decoding
// its step record the way the main window does (option flags, nine
// settings, step texts, name, the TCH channel rows of the GSM system and the
// BCCH captions). Message boxes are answered from a queue and every call is
// recorded.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "compiler/compile_host.h"
#include "model/cfg_file.h"

namespace t7366::test {

class RecordHost : public CompileHost {
 public:
  explicit RecordHost(TestSetState set = {}) : set_(std::move(set)) {}

  // Test set.
  std::string& TestSetFileName() override { return set_.file_name; }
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
  bool OptULSlot(int i) const override { return i == 1 ? two_slots_ : (i == 0 && !two_slots_); }
  const std::string& TxtSetting(int i) const override;
  const std::string& TestName() const override { return name_; }
  const std::string& CurrentStepTexts() const override { return texts_; }
  std::string ChkBCCHCaption(int i) const override;
  int TchChannelRowCount() const override { return static_cast<int>(channel_rows_.size()); }
  std::string TchChannelRowText(int row) const override;

  // The person.
  MsgResult ShowMessage(const MessageBoxSpec& box) override;
  void SetBusyCursor(bool busy) override { busy_ = busy; }
  bool StartViewer(const std::string& path) override;

  bool PlainScriptRequested() const override { return plain_; }
  std::string& PendingScriptFile() override { return pending_; }

  // Test controls.
  TestSetState& set() { return set_; }
  std::deque<MsgResult> answers;                          // next answers; empty: Yes (or OK)
  std::vector<MessageBoxSpec> messages;                   // every message shown
  std::function<void(const MessageBoxSpec&)> on_message;  // runs while a box is open
  std::vector<std::string> viewed;                        // every viewer start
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
  void FillChannelRows(int row);

  TestSetState set_;
  std::array<bool, 10> call_{};
  std::array<bool, 3> release_{};
  std::array<bool, 18> meas_{};
  std::array<bool, 4> bcch_{};
  std::array<bool, 3> fail_{};
  bool two_slots_ = false;
  std::array<std::string, 9> settings_;
  std::string name_;
  std::string texts_;
  std::vector<std::string> channel_rows_;
  bool busy_ = false;
  bool plain_ = false;
  std::string pending_;
};

}  // namespace t7366::test
