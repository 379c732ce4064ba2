// Step records for the comparison's tests, built as the window stores them.
#pragma once

#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>

#include "compare/step_fields.h"
#include "model/cfg_file.h"
#include "model/step_record.h"
#include "support/literals.h"

namespace t7366::test {

// Option flags with the given positions set.
inline std::string Flags(std::initializer_list<int> positions) {
  std::string flags;
  for (const int p : positions) SetOptionFlag(flags, p);
  return flags;
}

struct StepDraft {
  std::string name;
  std::string flags;
  std::initializer_list<std::pair<int, std::string>> settings = {};
  std::initializer_list<std::pair<int, std::string>> texts = {};  // field number, text
};

inline std::string Step(const StepDraft& draft) {
  StepRecordParts parts;
  parts.name = draft.name;
  parts.flags = draft.flags;
  for (const auto& [i, value] : draft.settings) parts.settings[static_cast<std::size_t>(i)] = value;
  for (const auto& [n, text] : draft.texts) SetStepText(parts.texts, n, text);
  return ComposeStepRecord(parts);
}

// A plain step of its own name, with a setting that tells it apart.
inline std::string Numbered(int i) {
  return Step({"Step " + std::to_string(i),
               Flags({0, 8}),
               {{kRfLevel, "-60.0"}, {kWaitTime, std::to_string(i % 10)}}});
}

inline TestSetState SetOf(std::vector<std::string> rows) {
  TestSetState set;
  set.name = "Plan";
  set.mcc = 262;
  set.mnc = 1;
  set.rows = std::move(rows);
  return set;
}

}  // namespace t7366::test

namespace t7366 {

// A field as a failing test shows it: "text 6 part 2".
inline void PrintTo(const FieldRef& field, std::ostream* out) {
  static constexpr const char* kKinds[] = {"name",    "option", "choice", "flags",
                                           "setting", "text",   "tail",   "record"};
  *out << kKinds[static_cast<int>(field.kind)] << ' ' << field.index;
  if (field.part != 0) *out << " part " << field.part;
}

}  // namespace t7366
