// A scripted stand-in for the person at the screen: records every call in a
// readable line and answers questions and file dialogs from queues. A
// question or dialog with no queued answer fails the test.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "editor/ui_services.h"
#include "model/text.h"

namespace t7366::test {

inline std::string ButtonsName(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::kOk:
      return "OK";
    case MsgButtons::kYesNo:
      return "YesNo";
    case MsgButtons::kYesNoCancel:
      return "YesNoCancel";
  }
  return "?";
}

inline std::string IconName(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::kNone:
      return "";
    case MsgIcon::kCritical:
      return " Critical";
    case MsgIcon::kQuestion:
      return " Question";
    case MsgIcon::kExclamation:
      return " Exclamation";
    case MsgIcon::kInformation:
      return " Information";
  }
  return "?";
}

class FakeUiServices : public UiServices {
 public:
  // Answers, consumed in order.
  std::deque<MsgResult> answers;
  std::deque<std::optional<std::string>> files;  // nullopt: the user cancels
  bool viewer_starts = true;

  // "message [Title] YesNo Question: text" (title empty: the program title;
  // the text in UTF-8; an informative text follows after " / "),
  // "file open [Title] initial", "focus TxtSetting 0",
  // "busy on", "viewer path", "listing path [test set name] note" ("script
  // ..." for a plain script), "dialog Limits", "download path 1 19200", ...
  std::vector<std::string> calls;
  std::vector<MessageBoxSpec> boxes;

  // Returns the calls so far and forgets them.
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(calls);
    return taken;
  }

  MsgResult ShowMessage(const MessageBoxSpec& box) override {
    boxes.push_back(box);
    calls.push_back(
        "message [" + Cp1252ToUtf8(box.title) + "] " + ButtonsName(box.buttons) +
        IconName(box.icon) + ": " + Cp1252ToUtf8(box.text) +
        (box.informative_text.empty() ? "" : " / " + Cp1252ToUtf8(box.informative_text)));
    if (box.buttons == MsgButtons::kOk) return MsgResult::kOk;
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected question: " << calls.back();
      return MsgResult::kCancel;
    }
    const MsgResult answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::optional<std::string> ChooseFile(const FileDialogSpec& dialog) override {
    calls.push_back(std::string("file ") + (dialog.for_save ? "save" : "open") + " [" +
                    dialog.title + "] " + dialog.initial_name);
    last_filter = dialog.filter;
    if (files.empty()) {
      ADD_FAILURE() << "unexpected file dialog: " << calls.back();
      return std::nullopt;
    }
    std::optional<std::string> answer = files.front();
    files.pop_front();
    return answer;
  }

  bool StartViewer(const std::string& path) override {
    calls.push_back("viewer " + path);
    return viewer_starts;
  }
  bool ShowListing(const ListingSource& listing) override {
    calls.push_back(std::string(listing.plain_script ? "script " : "listing ") + listing.path +
                    " [" + Cp1252ToUtf8(listing.test_set_name) + "]" +
                    (listing.note.empty() ? "" : " " + Cp1252ToUtf8(listing.note)));
    return viewer_starts;
  }
  void SetBusyCursor(bool busy) override { calls.push_back(busy ? "busy on" : "busy off"); }
  void FocusControl(const ControlRef& control) override {
    calls.push_back("focus " + control.name + " " + std::to_string(control.index));
  }
  void OpenLimitsDialog() override { calls.push_back("dialog Limits"); }
  void OpenNetworkParameterDialog() override { calls.push_back("dialog NetworkParameter"); }
  void OpenTextDialog() override { calls.push_back("dialog Text"); }
  void OpenBerDialog() override { calls.push_back("dialog BER"); }
  void StartDownload(const std::string& path, int port, int baud) override {
    calls.push_back("download " + path + " " + std::to_string(port) + " " + std::to_string(baud));
  }
  void OpenCommWindow() override { calls.push_back("comm window"); }
  void ShowComparison() override { calls.push_back("compare window"); }
  void CloseMainWindow() override { calls.push_back("close"); }

  std::string last_filter;

  ~FakeUiServices() override {
    EXPECT_TRUE(answers.empty()) << answers.size() << " queued answers were not asked for";
    EXPECT_TRUE(files.empty()) << files.size() << " queued file answers were not asked for";
  }
};

}  // namespace t7366::test
