/*
 * Checks which flow controls a script may be sent with. Software flow control is offered only for
 * a plain script, and it is refused whenever the script's bytes contain an XON or XOFF, which an
 * encoded script can. Also checks that each flow control's name parses back to the same value.
 */
#include "download/flow_control.h"

#include <gtest/gtest.h>

namespace t7366 {
namespace {

using enum FlowControl;

TEST(FlowControlTest, SoftwareFlowControlOnlyForThePlainScript) {
  EXPECT_EQ((std::vector<FlowControl>{kNone, kHardware}), FlowControlChoices(ScriptKind::kEncoded));
  EXPECT_EQ((std::vector<FlowControl>{kNone, kHardware, kSoftware}),
            FlowControlChoices(ScriptKind::kPlain));

  struct Case {
    const char* what;
    std::string script;
    FlowControl flow;
    bool allowed;
  };
  const std::string plain = "A\r\nAUTotest:NAME CABLE,\"Final\"\r\n";
  // The same script encoded: the quotes become 0x11.
  std::string encoded = plain;
  // Rotates each byte right by one bit, with the low bit moving to the top; a quote (0x22) becomes
  // 0x11, so the encoded script holds XON bytes.
  for (char& c : encoded) {
    const auto b = static_cast<unsigned char>(c);
    c = static_cast<char>((b >> 1) | ((b & 1) << 7));
  }
  const Case cases[] = {
      {"plain, software", plain, kSoftware, true},
      {"plain, hardware", plain, kHardware, true},
      {"plain with an XOFF typed into a text", "A\r\nAUTotest:TEXT \"a\x13\"\r\n", kSoftware,
       false},
      {"plain with an XON", "A\r\n\x11\r\n", kSoftware, false},
      {"encoded, software", encoded, kSoftware, false},
      {"encoded, hardware", encoded, kHardware, true},
      {"encoded, none", encoded, kNone, true},
      {"empty file, software", "", kSoftware, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.allowed, FlowControlAllowed(c.flow, c.script)) << c.what;
  }
  EXPECT_EQ(ScriptKind::kPlain, ScriptKindOf(plain));
  EXPECT_EQ(ScriptKind::kEncoded, ScriptKindOf(encoded));
  // Guards the "encoded, software" case: it is only meaningful if the encoding really produced an
  // XON.
  EXPECT_NE(std::string::npos, encoded.find('\x11'));
}

TEST(FlowControlTest, NamesRoundTrip) {
  for (const FlowControl flow : {kNone, kHardware, kSoftware}) {
    EXPECT_EQ(flow, ParseFlowControl(FlowControlName(flow)));
  }
  // Unknown and empty names give nullopt rather than falling back to a default.
  EXPECT_EQ(std::nullopt, ParseFlowControl("rts"));
  EXPECT_EQ(std::nullopt, ParseFlowControl(""));
}

}  // namespace
}  // namespace t7366
