// The compiler's view of the main window: the compiler selects rows and reads
// the loaded step from the controls, exactly as the window shows them. What
// the run changes otherwise comes back in its outcome, which the compile
// command applies (compile_commands.h).
#pragma once

#include "compiler/compile_host.h"
#include "editor/main_form.h"

namespace t7366 {

class FormCompileHost : public CompileHost {
 public:
  explicit FormCompileHost(MainForm& form) : form_(form) {}

  const std::string& TestSetFileName() const override;
  const std::string& TestSetName() const override;
  int TesterModel() const override;
  bool SystemSelected(int i) const override;
  int NetworkMcc() const override;
  int NetworkMnc() const override;
  void SaveTestSetAs() override;

  int RowCount() const override;
  const std::string& RowText(int row) const override;
  void SelectRow(int row) override;

  bool ChkCall(int i) const override;
  bool ChkRelease(int i) const override;
  bool ChkMeas(int i) const override;
  bool ChkBCCH(int i) const override;
  bool OptFail(int i) const override;
  bool OptULSlot(int i) const override;
  const std::string& TxtSetting(int i) const override;
  const std::string& TestName() const override;
  const std::string& CurrentStepTexts() const override;
  std::string ChkBCCHCaption(int i) const override;
  int TchChannelRowCount() const override;
  std::string TchChannelRowText(int row) const override;

  MsgResult ShowMessage(const MessageBoxSpec& box) override;
  void SetBusyCursor(bool busy) override;
  bool ShowOutput(const std::string& path, bool listing, const std::string& note) override;

  std::string DownloadTarget() const override;
  bool PlainScriptRequested() const override;

 private:
  MainForm& form_;
};

}  // namespace t7366
