// What the indexes of the main window's own control arrays and menus mean:
// the buttons, frames, labels and menu items. The values are the indexes the
// window has always had, gaps included (BtnText 5 and 7, the menus'
// separators); the step options and settings are named in
// model/step_options.h.
#pragma once

#include "model/step_options.h"

namespace t7366 {

// BtnText: the buttons that open the text and BER/BLER dialogs, each beside
// the option it belongs to.
enum TextButton : int {
  kBtnBer = 0,           // BER/FER parameters (ChkMeas kBerFer)
  kBtnConnectText = 1,   // the connect option's text (ChkCall)
  kBtnReleaseText = 2,   // release from mobile (ChkRelease kReleaseFromMobile)
  kBtnAudioText = 3,     // the audio loops
  kBtnBler = 4,          // BLER parameters (kBlerUsf, kBlerBcs)
  kBtnQuestionText = 6,  // question box
  kBtnInputText = 8,     // input box
};
inline constexpr int kTextButtonSlots = kBtnInputText + 1;  // 5 and 7 are gaps

// BtnSettings.
enum SettingsButton : int { kBtnLimits = 0, kBtnParameter = 1 };
inline constexpr int kSettingsButtonCount = kBtnParameter + 1;

// Frame: FrameIndex, with the step options (model/step_options.h).

// Label: the labels of the step controls (9 and 10 are unused).
enum LabelIndex : int {
  kLabelTestName = 0,
  kLabelRfLevel = 1,
  kLabelDbm = 2,
  kLabelWait = 3,
  kLabelBcchPowerLevel = 4,
  kLabelSec = 5,
  kLabelRepeatFactor = 6,
  kLabelTchChannels = 7,
  kLabelTchPowerLevels = 8,
  kLabelBits = 11,  // the unit of the timing advance
};
inline constexpr int kLabelCount = kLabelBits + 1;

// The labels of a setting: its caption and its unit (-1: none; the names
// are those of model/step_fields.h).
struct SettingLabels {
  int caption;
  int unit;
};
constexpr SettingLabels LabelsOfSetting(int setting) {
  switch (setting) {
    case kRfLevel:
      return {kLabelRfLevel, kLabelDbm};
    case kBcchPowerLevel:
      return {kLabelBcchPowerLevel, -1};
    case kTchChannels:
      return {kLabelTchChannels, -1};
    case kTchPowerLevels:
      return {kLabelTchPowerLevels, -1};
    case kTimingAdvanceBits:
      return {-1, kLabelBits};
    case kRepeatFactor:
      return {kLabelRepeatFactor, -1};
    case kWaitTime:
      return {kLabelWait, kLabelSec};
    default:
      return {-1, -1};
  }
}

// LabelMain: the labels of the test set controls.
enum MainLabelIndex : int { kLabelTestSetName = 0, kLabelTestList = 1, kLabelTestSet = 2 };
inline constexpr int kMainLabelCount = kLabelTestSet + 1;

// mnu: the menu bar.
enum MenuBarItem : int {
  kMenuFile = 1,
  kMenuTests = 2,
  kMenuCommunication = 3,
  kMenuStandardTests = 4,
  kMenuAbout = 5,
};

// mnuFile (5 and 7 are separators).
enum FileMenuItem : int {
  kFileNew = 0,
  kFileLoad = 1,
  kFileAdd = 2,
  kFileSave = 3,
  kFileSaveAs = 4,
  kFilePrint = 6,
  kFileQuit = 9,
};

// mnuTest (6, 10 and 13 are separators).
enum TestMenuItem : int {
  kTestAdd = 1,
  kTestCopy = 2,
  kTestRemove = 3,
  kTestClear = 4,
  kTestCableHeader = 7,
  kTestAirHeader = 8,
  kTestCouplerHeader = 9,
  kTestMoveUp = 11,
  kTestMoveDown = 12,
  kTestCheck = 14,  // "Check Test Set" (CheckTestSet)
};

// mnuCom (5 is a separator, 8 and 9 open the port and baud rate menus).
enum ComMenuItem : int { kComDownload = 1, kComCommWindow = 2 };

// "&Edit", after "&File": undo and redo (editor/undo_history.h), the
// clipboard's steps (editor/block_commands.h) and Find in the test list
// (editor/step_find.h).
enum EditMenuItem : int {
  kEditUndo = 0,
  kEditRedo = 1,
  kEditCut = 2,
  kEditCopy = 3,
  kEditPaste = 4,
  kEditFind = 5,
  kEditFindNext = 6,
  kEditFindPrevious = 7,
};

// mnuComPort 1..kComPortCount are the ports COM1..COM4 (0 unused),
// mnuBaudRate the rates of the baud rate indexes (BaudRate); the counts are
// the test set's (model/cfg_file.h).

}  // namespace t7366
