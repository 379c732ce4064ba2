#include "model/band_plan.h"

#include <array>
#include <string_view>

namespace t7366 {
namespace {

std::vector<std::string> Abc(std::string_view prefix_band) {
  std::vector<std::string> rows;
  for (const char* letter : {" A", " B", " C"}) rows.push_back(letter + std::string(prefix_band));
  return rows;
}

struct VariantBands {
  std::string_view x, y, z, u, v;
};

const VariantBands* BandsOf(int system) {
  static constexpr VariantBands k6{" 850/900", " 1800", " 1900", "", ""};
  static constexpr VariantBands k7{" 850", " 1900", " 1800", "", ""};
  static constexpr VariantBands k8{" 900", " 1800", "", " 850", " 1900"};
  switch (system) {
    case 6:
      return &k6;
    case 7:
      return &k7;
    case 8:
      return &k8;
    default:
      return nullptr;
  }
}

}  // namespace

std::vector<std::string> FixedChannelRows(int system) {
  switch (system) {
    case 1:
    case 2:
    case 3:
      return {"  A", "  B", "  C"};
    case 4: {
      std::vector<std::string> rows = Abc(" 900");
      for (auto& r : Abc(" 1800")) rows.push_back(r);
      return rows;
    }
    case 5: {
      std::vector<std::string> rows = Abc(" 900");
      for (auto& r : Abc(" 1900")) rows.push_back(r);
      return rows;
    }
    default:
      return {};
  }
}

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

std::string BcchCaption(int system, int i) {
  // Band numbers of boxes 0..2 per system (index 0 unused, systems 1..8).
  static constexpr std::array<std::array<int, 3>, 9> kBands = {{{900, 1800, 1900},
                                                                {900, 1800, 1900},
                                                                {900, 1800, 1900},
                                                                {900, 1800, 1900},
                                                                {900, 1800, 1900},
                                                                {900, 1900, 1900},
                                                                {900, 1800, 1900},
                                                                {850, 1900, 1800},
                                                                {900, 1800, 850}}};
  if (i == 3) return "GSM 1900";
  if (i < 0 || i > 3) return {};
  const std::size_t row = (system >= 1 && system <= 8) ? static_cast<std::size_t>(system) : 1;
  return "GSM " + std::to_string(kBands[row][static_cast<std::size_t>(i)]);
}

bool BcchBoxVisible(int system, int i) {
  if (i == 0 || i == 1) return true;
  if (i == 2) return system >= 6 && system <= 8;
  if (i == 3) return system == 8;
  return false;
}

bool BcchFrameVisible(int system) {
  return system >= 4;
}

}  // namespace t7366
