// What the compiler needs from the program that runs it: the test list, the
// step loaded into the main window's controls, the test-set values and the
// person at the screen. The editor implements it over its main window, so the
// window and the command-line compiler compile the same way.
#pragma once

#include <string>

#include "model/message_box.h"

namespace t7366 {

class CompileHost {
 public:
  virtual ~CompileHost() = default;

  // Test set.
  virtual std::string& TestSetFileName() = 0;  // the compiler may append a "."
  virtual const std::string& TestSetName() const = 0;
  virtual int TesterModel() const = 0;           // TestSet row 0..4
  virtual bool SystemSelected(int i) const = 0;  // OptSystem(i), i = 1..8
  virtual int NetworkMcc() const = 0;
  virtual int NetworkMnc() const = 0;
  // Runs the "save as" command (file dialog, overwrite question, writing).
  virtual void SaveTestSetAs() = 0;

  // Test list.
  virtual int RowCount() const = 0;
  virtual const std::string& RowText(int row) const = 0;
  // Makes `row` the selected row: the step shown is stored back into its row
  // and `row` is loaded into the controls read below.
  virtual void SelectRow(int row) = 0;

  // The loaded step, as its controls show it (a check box counts when its
  // value is 1, an option button when it is selected).
  virtual bool ChkCall(int i) const = 0;     // 0..9
  virtual bool ChkRelease(int i) const = 0;  // 0..2
  virtual bool ChkMeas(int i) const = 0;     // 0..17
  virtual bool ChkBCCH(int i) const = 0;     // 0..3
  virtual bool OptFail(int i) const = 0;     // 0..2
  virtual bool OptULSlot(int i) const = 0;   // 0..1
  virtual const std::string& TxtSetting(int i) const = 0;  // 0..8
  virtual const std::string& TestName() const = 0;
  virtual const std::string& CurrentStepTexts() const = 0;
  virtual std::string ChkBCCHCaption(int i) const = 0;  // as the GSM system set it
  virtual int TchChannelRowCount() const = 0;           // TCHList(3)
  virtual std::string TchChannelRowText(int row) const = 0;

  // The person.
  virtual MsgResult ShowMessage(const MessageBoxSpec& box) = 0;
  virtual void SetBusyCursor(bool busy) = 0;
  // Starts the text viewer for a file without waiting; false when it cannot.
  virtual bool StartViewer(const std::string& path) = 0;

  // Run-wide values kept by the program between compile runs.
  virtual bool PlainScriptRequested() const = 0;  // the plain-text command-line switch
  virtual std::string& PendingScriptFile() = 0;
};

}  // namespace t7366
