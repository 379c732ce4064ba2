// Builds a one-step test set in a RecordHost and loads the step, so that the
// compiler's parts can be called on it directly.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "compiler/compile_run.h"
#include "model/step_record.h"
#include "support/literals.h"
#include "support/record_host.h"

namespace t7366::test {

// Options are listed by index; fail defaults to option 1. Texts pair a field number with its text.
struct StepShape {
  std::vector<int> calls = {}, releases = {}, meas = {}, bcch = {};
  int fail = 1;
  std::array<std::string, kSettingCount> settings = {};
  std::vector<std::pair<int, std::string>> texts = {};  // UTF-8
  std::string name = "Step";
};

// Builds a record in the layout that RecordHost::SelectRow decodes. Each text is converted from
// UTF-8 with W before it is stored in its field.
inline std::string StepRecordOf(const StepShape& shape) {
  StepRecordParts parts;
  parts.name = shape.name;
  parts.flags = ComposeOptionFlags(OptionFlagsOf({.calls = shape.calls,
                                                  .releases = shape.releases,
                                                  .meas = shape.meas,
                                                  .bcch = shape.bcch,
                                                  .fail = shape.fail}));
  parts.settings = shape.settings;
  for (const auto& [field, text] : shape.texts) SetStepText(parts.texts, field, W(text));
  return ComposeStepRecord(parts);
}

struct LoadedStep {
  // host is declared before run, so it is constructed first and can be handed to run here.
  // Swapping the two member declarations would pass run an unconstructed host.
  explicit LoadedStep(const StepShape& shape, int system = 1, int model = 1) : run(host) {
    host.set().system = system;
    host.set().model = model;
    host.set().name = "Set";
    host.set().file_name = "/t/SET.CFG";
    // The shaped step goes at row 1, behind a fresh CABLE record. Selecting row 1 must come before
    // LoadStepFields, which reads the controls that SelectRow loads.
    host.set().rows = {NewStepRecord(kCable), StepRecordOf(shape)};
    host.SelectRow(1);
    LoadStepFields(run);
    run.selected_system = system;
    // From here on, every record the run writes is also appended to trace.
    run.records.trace = &trace;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& m : host.messages) out.push_back(m.text);
    return out;
  }
  std::vector<std::string> Lines() const { return ResolveScriptLines(run.records); }
  // The records as written: texts, "[d]" for labels, "GOTO [d]" for jumps.
  const std::vector<std::string>& Records() const { return trace; }
  RecordHost host;
  CompileRun run;
  std::vector<std::string> trace;
};

}  // namespace t7366::test
