// What the compiler needs from the program that runs it: the test list, the
// step loaded into the main window's controls, the test-set values and the
// person at the screen. The editor implements it over its main window, so the
// window and the command-line compiler compile the same way.
//
// The compiler only reads the host's values; it changes the program through
// the host's commands (selecting a row, saving under a new name, the person)
// and hands what else its run changes back in its CompileOutcome (the file
// name given a ".", the script for the download), for the program to apply.
#pragma once

#include <string>

#include "model/message_box.h"

namespace t7366 {

class CompileHost {
 public:
  virtual ~CompileHost() = default;

  // Test set.
  virtual const std::string& TestSetFileName() const = 0;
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
  virtual bool ChkCall(int i) const = 0;                   // CallOption
  virtual bool ChkRelease(int i) const = 0;                // ReleaseOption
  virtual bool ChkMeas(int i) const = 0;                   // MeasOption
  virtual bool ChkBCCH(int i) const = 0;                   // BcchOption
  virtual bool OptFail(int i) const = 0;                   // FailOption
  virtual bool OptULSlot(int i) const = 0;                 // SlotOption
  virtual const std::string& TxtSetting(int i) const = 0;  // StepSetting
  virtual const std::string& TestName() const = 0;
  virtual const std::string& CurrentStepTexts() const = 0;
  virtual std::string ChkBCCHCaption(int i) const = 0;  // as the GSM system set it
  virtual int TchChannelRowCount() const = 0;           // TCHList(kTchChannels)
  virtual std::string TchChannelRowText(int row) const = 0;

  // The person.
  virtual MsgResult ShowMessage(const MessageBoxSpec& box) = 0;
  virtual void SetBusyCursor(bool busy) = 0;
  // Shows the listing (`listing`) or plain script just written, without
  // waiting; false when no viewer could be started. `note` is said with it
  // (StoppedListingNote for a listing the person stopped at an error),
  // empty for a whole one.
  virtual bool ShowOutput(const std::string& path, bool listing, const std::string& note) = 0;

  // Where a downloaded script goes, for the download question ("COM1
  // (/dev/ttyUSB0) at 19200 baud"); empty: not said.
  virtual std::string DownloadTarget() const { return {}; }

  // The plain-text command-line switch.
  virtual bool PlainScriptRequested() const = 0;
};

}  // namespace t7366
