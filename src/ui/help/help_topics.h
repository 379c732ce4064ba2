// Where the user guide tells about a part of the program: the section that
// F1 opens for the control that has the focus, looked up by the control's
// name or the caption of the frame it sits in, from the control outwards.
// Plain data, so that a test can hold the guide to it without a window.
#pragma once

#include <string>
#include <string_view>

namespace t7366 {

// The file of the user guide, installed under share/doc/tarnvik-7366/guide.
inline constexpr std::string_view kUserGuideFile = "user-guide.md";

struct HelpTopic {
  std::string_view widget;   // a control's object name, or a frame's caption
  std::string_view section;  // a heading of the guide
};

inline constexpr HelpTopic kHelpTopics[] = {
    {"TestSetName", "The test set: name, tester model and GSM system"},
    {"TestSet", "Tester models"},
    {"TestList", "The test list"},
    {"StepFindBar", "Finding a step"},
    {"TestName", "The step's name"},
    {"GSM System", "GSM systems"},
    {"Connect", "Connect"},
    {"Select BCCH", "Select BCCH"},
    {"Disconnect", "Disconnect"},
    {"Measurements", "Measurements"},
    {"On Fail Goto", "On Fail Goto"},
    {"User Queries", "User Queries"},
    {"Settings", "Settings"},
    {"TCHList3", "TCH channels and power levels"},
    {"TCHList4", "TCH channels and power levels"},
    {"ProblemsPanel", "The Problems panel"},
    {"ListingWindow", "The listing window"},
    {"CommWindow", "The communication window"},
    {"CompareWindow", "The compare window"},
    {"PortDevices", "Port Devices"},
    {"DownloadProgress", "Downloading a test set to the tester"},
};

// The section of a control: the first of `names` (the control's own, then
// those of the frames and windows around it, outwards) that has a topic;
// empty for none.
template <typename Names>
std::string_view HelpSectionOf(const Names& names) {
  for (const auto& name : names) {
    for (const HelpTopic& topic : kHelpTopics) {
      if (topic.widget == name) return topic.section;
    }
  }
  return {};
}

// The anchor of a heading, as the guide's links name it: lower case, blanks
// as dashes, punctuation dropped ("Check Test Set (F7)" is
// "check-test-set-f7").
inline std::string SectionAnchor(std::string_view heading) {
  std::string anchor;
  for (const char c : heading) {
    const auto byte = static_cast<unsigned char>(c);
    if (c >= 'A' && c <= 'Z') {
      anchor += static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               byte >= 0x80) {
      anchor += c;
    } else if (c == ' ') {
      anchor += '-';
    }
  }
  return anchor;
}

}  // namespace t7366
