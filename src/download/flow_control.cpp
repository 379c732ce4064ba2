/*
 * Decides which flow control a script may be sent with, and turns a flow control into its stored
 * name and back.
 */
#include "download/flow_control.h"

namespace t7366 {

ScriptKind ScriptKindOf(std::string_view script) {
  // Only the exact bytes "A", CR, LF at the very start make a script plain, so an empty script
  // counts as encoded.
  return script.starts_with("A\r\n") ? ScriptKind::kPlain : ScriptKind::kEncoded;
}

bool FlowControlAllowed(FlowControl flow, ScriptKind kind) {
  return flow != FlowControl::kSoftware || kind == ScriptKind::kPlain;
}

bool FlowControlAllowed(FlowControl flow, std::string_view script) {
  if (!FlowControlAllowed(flow, ScriptKindOf(script))) return false;
  // Under software flow control, a plain script must also hold neither 0x11 nor 0x13; the other
  // flow controls accept any bytes.
  return flow != FlowControl::kSoftware ||
         script.find_first_of("\x11\x13") == std::string_view::npos;
}

std::vector<FlowControl> FlowControlChoices(ScriptKind kind) {
  std::vector<FlowControl> choices;
  for (const FlowControl flow :
       {FlowControl::kNone, FlowControl::kHardware, FlowControl::kSoftware}) {
    if (FlowControlAllowed(flow, kind)) choices.push_back(flow);
  }
  return choices;
}

std::string_view FlowControlName(FlowControl flow) {
  switch (flow) {
    case FlowControl::kNone:
      return "none";
    case FlowControl::kHardware:
      return "hardware";
    case FlowControl::kSoftware:
      return "software";
  }
  return "none";
}

std::optional<FlowControl> ParseFlowControl(std::string_view name) {
  for (const FlowControl flow :
       {FlowControl::kNone, FlowControl::kHardware, FlowControl::kSoftware}) {
    // The match is exact and case-sensitive, so an empty or unknown name gives nullopt.
    if (name == FlowControlName(flow)) return flow;
  }
  return std::nullopt;
}

}  // namespace t7366
