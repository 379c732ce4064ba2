// Compiled, never run, by the model.option_tables_refuse_a_row_short test
// (option_table_check.cmake): a table of an option array compiles only with
// one row per control, each with its key, caption and tooltip.
#include "model/step_options.h"

namespace t7366 {

// clang-format off
inline constexpr std::array<OptionField, kReleaseCount> kCheckedTable = OptionTable<kReleaseCount>({
    kReleaseOptions[kReleaseFromMobile],
    kReleaseOptions[kReleaseFromBase],
#if defined(T7366_EMPTY_TOOLTIP)
    {kGprsDetach, 26, "gprs_detach", "GPRS Detach", kFrameDisconnect, "", kOnly7252},
#elif !defined(T7366_ROW_MISSING)
    kReleaseOptions[kGprsDetach],
#endif
});
// clang-format on

}  // namespace t7366
