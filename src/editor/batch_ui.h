// UI services for runs without a person at the screen (the command-line
// compiler, benchmarks): compile errors are answered by policy, every other
// message is kept for the caller, dialogs and the viewer do nothing.
#pragma once

#include <string>
#include <vector>

#include "editor/main_form.h"
#include "editor/ui_services.h"

namespace t7366 {

class BatchUi : public UiServices {
 public:
  // stop_on_error: answer No ("stop") to the first compile error instead of
  // Yes ("continue").
  explicit BatchUi(bool stop_on_error = false) : stop_on_error_(stop_on_error) {}

  MsgResult ShowMessage(const MessageBoxSpec& box) override;
  std::optional<std::string> ChooseFile(const FileDialogSpec&) override { return std::nullopt; }
  bool StartViewer(const std::string&) override { return true; }
  void SetBusyCursor(bool) override {}
  void FocusControl(const ControlRef&) override {}
  void OpenLimitsDialog() override {}
  void OpenNetworkParameterDialog() override {}
  void OpenTextDialog() override {}
  void OpenBerDialog() override {}
  void StartDownload(const std::string&, int, int) override {}
  void OpenCommWindow() override {}
  void ShowComparison() override {}
  void CloseMainWindow() override {}

  // The texts of the messages other than compile errors, in order.
  std::vector<std::string> messages;

 private:
  bool stop_on_error_;
};

// The main window after start-up without a settings file: GSM system 1
// chosen, no step shown, the compiler connected.
MainForm MakeBatchForm(BatchUi& ui);

}  // namespace t7366
