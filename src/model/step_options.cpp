/*
 * Converts a step's options between per-array flag sets, the record's option-flags string and
 * index lists. Each array's descriptor table maps a control index to its flag position. Composing
 * and decoding walk the arrays in the same order, and the slot flag is handled on its own because
 * only its second control keeps a flag.
 */
#include "model/step_options.h"

#include "model/step_record.h"

namespace t7366 {
namespace {

template <std::size_t N>
void AddFlags(std::string& flags, const std::array<bool, N>& set,
              const std::array<OptionField, N>& table) {
  for (std::size_t i = 0; i < N; ++i) {
    // Only true entries call SetOptionFlag; false entries leave the string as it is.
    if (set[i]) SetOptionFlag(flags, table[i].flag_position);
  }
}

template <std::size_t N>
void ReadFlags(std::array<bool, N>& set, std::string_view flags,
               const std::array<OptionField, N>& table) {
  for (std::size_t i = 0; i < N; ++i) set[i] = GetOptionFlag(flags, table[i].flag_position);
}

template <std::size_t N>
void SetListed(std::array<bool, N>& set, const std::vector<int>& indexes) {
  for (int i : indexes) {
    // Out-of-range indexes are skipped and duplicates set the same flag again: with N = 3, {2, 5,
    // -1} sets only index 2.
    if (i >= 0 && static_cast<std::size_t>(i) < N) set[static_cast<std::size_t>(i)] = true;
  }
}

}  // namespace

std::string_view OptionArrayName(StepOptionArray array) {
  switch (array) {
    case StepOptionArray::kCall:
      return "ChkCall";
    case StepOptionArray::kRelease:
      return "ChkRelease";
    case StepOptionArray::kFail:
      return "OptFail";
    case StepOptionArray::kMeas:
      return "ChkMeas";
    case StepOptionArray::kBcch:
      return "ChkBCCH";
    case StepOptionArray::kULSlot:
      // kULSlot, and any value outside the enumerators, falls through to the final return, so
      // every path yields a name.
      break;
  }
  return "OptULSlot";
}

FlagOwner FlagPositionOwner(int position) {
  if (position >= 0 && position < kFlagPositionCount) {
    // Returns the first table row in kStepOptionArrays order; kNoFlag rows never match, since
    // position is checked to be non-negative.
    for (StepOptionArray array : kStepOptionArrays) {
      for (const OptionField& option : OptionsOf(array)) {
        if (option.flag_position == position) return {array, &option};
      }
    }
  }
  // For an unused position the array still reads kCall, so callers must test option for null.
  return {StepOptionArray::kCall, nullptr};
}

std::string ComposeOptionFlags(const StepOptionFlags& options) {
  std::string flags;
  AddFlags(flags, options.call, kCallOptions);
  AddFlags(flags, options.release, kReleaseOptions);
  AddFlags(flags, options.fail, kFailOptions);
  AddFlags(flags, options.meas, kMeasOptions);
  AddFlags(flags, options.bcch, kBcchOptions);
  if (options.two_tx_slots) SetOptionFlag(flags, kTxSlotFlagPosition);
  return flags;
}

StepOptionFlags DecodeOptionFlags(std::string_view flags) {
  StepOptionFlags options;
  ReadFlags(options.call, flags, kCallOptions);
  ReadFlags(options.release, flags, kReleaseOptions);
  ReadFlags(options.fail, flags, kFailOptions);
  ReadFlags(options.meas, flags, kMeasOptions);
  ReadFlags(options.bcch, flags, kBcchOptions);
  options.two_tx_slots = GetOptionFlag(flags, kTxSlotFlagPosition);
  return options;
}

StepOptionFlags OptionFlagsOf(const StepOptionList& list) {
  StepOptionFlags options;
  SetListed(options.call, list.calls);
  SetListed(options.release, list.releases);
  SetListed(options.meas, list.meas);
  SetListed(options.bcch, list.bcch);
  // OptFail holds a single choice; -1 or any out-of-range value leaves every fail flag false.
  if (list.fail >= 0 && list.fail < kFailCount) {
    options.fail[static_cast<std::size_t>(list.fail)] = true;
  }
  options.two_tx_slots = list.two_tx_slots;
  return options;
}

}  // namespace t7366
