// Which flow control a script may be sent with. Software flow control
// (XON/XOFF) gives the bytes 0x11 and 0x13 to the line, so it cannot carry the
// encoded script, where those bytes stand for '"' and '&'; it is offered for
// the plain script only.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "download/byte_link.h"

namespace t7366 {

enum class ScriptKind : std::uint8_t { kEncoded, kPlain };

// The kind of a script file's bytes: plain when it begins with the plain
// first line "A" CR LF; anything else is sent as it is, as encoded bytes.
ScriptKind ScriptKindOf(std::string_view script);

// The one rule that the command line and the window both ask.
bool FlowControlAllowed(FlowControl flow, ScriptKind kind);
// For a file at hand: a plain script that holds an XON or XOFF byte (a
// control character typed into a text) cannot use software flow control
// either.
bool FlowControlAllowed(FlowControl flow, std::string_view script);

// What a dialog offers for a kind of script, in this order.
std::vector<FlowControl> FlowControlChoices(ScriptKind kind);

// "none", "hardware", "software" and back (for the command line and the
// stored settings).
std::string_view FlowControlName(FlowControl flow);
std::optional<FlowControl> ParseFlowControl(std::string_view name);

}  // namespace t7366
