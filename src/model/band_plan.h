// The band plan of each GSM system option: the TCH channel rows it offers
// and the captions and visibility of the four BCCH band boxes.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "model/step_options.h"

namespace t7366 {

// The TCH channel rows of systems 1..5, which do not depend on the BCCH band
// ("  A", "  B", "  C" or six rows " A 900" ... " C 1800"). Empty for 6..8
// and other values.
std::vector<std::string> FixedChannelRows(int system);

// Systems 6..8 build their channel rows from the BCCH band in effect.
enum class ChannelVariant { kNone, kFirstBandPair, kSecondBandPair, kSingleBand };

// The rows of a variant for system 6, 7 or 8: " A", " B", " C" each followed
// by a band text (" A 850/900", ...). Empty for kNone and for other systems,
// and for a variant whose band texts the system leaves empty.
std::vector<std::string> VariantChannelRows(int system, ChannelVariant variant);

// The variant a BCCH option (a ChkBCCH index, -1 for none) chooses under a
// system: the third band's box the second band pair under system 8 and the
// single band otherwise, box 3 the second band pair, the first two boxes the
// first band pair.
ChannelVariant ChannelVariantOf(int system, int bcch_option);

// The rows of TCHList(kTchChannels) while a step is shown. Systems 1..5 have
// their fixed rows. Under systems 6..8 the BCCH band chooses them: the box
// the step checks (the third band's before the first two; box 3 alone
// chooses nothing), else the nearest BCCH option in a row above, which
// `option_above` gives (-1 for none: then there are no rows).
std::vector<std::string> StepChannelRows(int system, const std::array<bool, kBcchCount>& checked,
                                         const std::function<int()>& option_above);

// Caption of BCCH box i (0..3) under a GSM system: "GSM " and a band number;
// box 3 always reads "GSM 1900".
std::string BcchCaption(int system, int i);

// Whether BCCH box i is shown under a system (boxes 0 and 1 always; box 2 for
// systems 6..8; box 3 for system 8). The "Select BCCH" frame itself is shown
// for systems 4 and above.
bool BcchBoxVisible(int system, int i);
bool BcchFrameVisible(int system);

}  // namespace t7366
