/*
 * Builds the TCH channel row texts and decides the captions and visibility of the BCCH band boxes
 * for each GSM system option. BandsOf is the shared test that splits the systems. A system without
 * VariantBands gets fixed rows from FixedChannelRows. The three systems that have them build their
 * rows from the BCCH option in effect: StepChannelRows picks the option, ChannelVariantOf maps it
 * to a variant, and VariantChannelRows expands the variant's band texts through Abc.
 */
#include "model/band_plan.h"

#include <array>
#include <string_view>

namespace t7366 {
namespace {

// Each row is a letter followed by the band text, so Abc(" 900") gives " A 900", " B 900", " C
// 900".
std::vector<std::string> Abc(std::string_view prefix_band) {
  std::vector<std::string> rows;
  for (const char* letter : {" A", " B", " C"}) rows.push_back(letter + std::string(prefix_band));
  return rows;
}

// x and y are the first band pair, u and v the second pair, and z the single band; an empty text
// adds no rows.
struct VariantBands {
  std::string_view x, y, z, u, v;
};

// Returns nullptr for every system except the three listed, and callers use that as the test for
// rows that depend on the BCCH band.
const VariantBands* BandsOf(int system) {
  static constexpr VariantBands k6{" 850/900", " 1800", " 1900", "", ""};
  static constexpr VariantBands k7{" 850", " 1900", " 1800", "", ""};
  // z is empty here, so kSingleBand gives no rows; ChannelVariantOf sends the third box of this
  // system to kSecondBandPair instead.
  static constexpr VariantBands k8{" 900", " 1800", "", " 850", " 1900"};
  switch (system) {
    case kSystem850_900_1800Plus1900:
      return &k6;
    case kSystem850_900_1900Plus1800:
      return &k7;
    case kSystem900_1800Plus850_1900:
      return &k8;
    default:
      return nullptr;
  }
}

}  // namespace

std::vector<std::string> FixedChannelRows(int system) {
  switch (system) {
    case kSystem850_900:
    case kSystem1800:
    case kSystem1900:
      // Rows with no band text, the same for all three systems.
      return {"  A", "  B", "  C"};
    case kSystem850_900_1800: {
      std::vector<std::string> rows = Abc(" 900");
      for (auto& r : Abc(" 1800")) rows.push_back(r);
      return rows;
    }
    case kSystem850_900_1900: {
      std::vector<std::string> rows = Abc(" 900");
      for (auto& r : Abc(" 1900")) rows.push_back(r);
      return rows;
    }
    default:
      return {};
  }
}

// With k6 and kFirstBandPair the rows are " A 850/900", " B 850/900", " C 850/900", then " A
// 1800", " B 1800", " C 1800".
std::vector<std::string> VariantChannelRows(int system, ChannelVariant variant) {
  const VariantBands* bands = BandsOf(system);
  if (bands == nullptr) return {};
  std::vector<std::string> rows;
  auto add = [&rows](std::string_view band) {
    if (band.empty()) return;
    for (auto& r : Abc(band)) rows.push_back(r);
  };
  switch (variant) {
    case ChannelVariant::kFirstBandPair:
      add(bands->x);
      add(bands->y);
      break;
    case ChannelVariant::kSecondBandPair:
      add(bands->u);
      add(bands->v);
      break;
    case ChannelVariant::kSingleBand:
      add(bands->z);
      break;
    case ChannelVariant::kNone:
      break;
  }
  return rows;
}

// The first two boxes share a variant, and any other value, including -1, gives kNone.
ChannelVariant ChannelVariantOf(int system, int bcch_option) {
  switch (bcch_option) {
    case kBcchFirstBand:
    case kBcchSecondBand:
      return ChannelVariant::kFirstBandPair;
    case kBcchThirdBand:
      return system == kSystem900_1800Plus850_1900 ? ChannelVariant::kSecondBandPair
                                                   : ChannelVariant::kSingleBand;
    case kBcchGsm1900:
      return ChannelVariant::kSecondBandPair;
    default:
      return ChannelVariant::kNone;
  }
}

std::vector<std::string> StepChannelRows(int system, const std::array<bool, kBcchCount>& checked,
                                         const std::function<int()>& option_above) {
  // Fixed systems never call option_above.
  if (BandsOf(system) == nullptr) return FixedChannelRows(system);
  int option;
  // The third box wins over the first two; a checked kBcchGsm1900 box alone falls through to
  // option_above.
  if (checked[kBcchThirdBand]) {
    option = kBcchThirdBand;
  } else if (checked[kBcchFirstBand] || checked[kBcchSecondBand]) {
    // Either of the first two boxes maps to kFirstBandPair, so one stands for both.
    option = kBcchFirstBand;
  } else {
    option = option_above();
  }
  return VariantChannelRows(system, ChannelVariantOf(system, option));
}

std::string BcchCaption(int system, int i) {
  // Band numbers of the first three boxes per system (index 0 unused).
  static constexpr std::array<std::array<int, kBcchGsm1900>, kLastGsmSystem + 1> kBands = {
      {{900, 1800, 1900},
       {900, 1800, 1900},
       {900, 1800, 1900},
       {900, 1800, 1900},
       {900, 1800, 1900},
       {900, 1900, 1900},
       {900, 1800, 1900},
       {850, 1900, 1800},
       {900, 1800, 850}}};
  // This is checked before the range test, and kBands has no column for this box.
  if (i == kBcchGsm1900) return "GSM 1900";
  if (i < 0 || i >= kBcchCount) return {};
  // A system outside 1..kLastGsmSystem, including 0, reads row 1. For example, system 7 with i = 1
  // gives "GSM 1900".
  const std::size_t row =
      (system >= 1 && system <= kLastGsmSystem) ? static_cast<std::size_t>(system) : 1;
  return "GSM " + std::to_string(kBands[row][static_cast<std::size_t>(i)]);
}

bool BcchBoxVisible(int system, int i) {
  switch (i) {
    case kBcchFirstBand:
    case kBcchSecondBand:
      return true;
    case kBcchThirdBand:
      // The third box is shown exactly for the systems whose rows follow the BCCH band.
      return BandsOf(system) != nullptr;
    case kBcchGsm1900:
      return system == kSystem900_1800Plus850_1900;
    default:
      return false;
  }
}

bool BcchFrameVisible(int system) {
  // Depends on the numeric order of the system constants.
  return system >= kSystem850_900_1800;
}

}  // namespace t7366
