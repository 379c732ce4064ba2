// A main window over the scripted fake, and helpers to write step records.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/main_form.h"
#include "editor/menu_commands.h"
#include "editor/test_list.h"
#include "model/step_record.h"
#include "support/fake_ui_services.h"
#include "support/literals.h"

namespace t7366::test {

// A full record as StoreStep writes it, with the given flag positions set.
inline std::string Step(const std::string& name, std::initializer_list<int> positions,
                        std::array<std::string, 9> settings = {}, const std::string& texts = "") {
  StepRecordParts parts;
  parts.name = name;
  for (int p : positions) SetOptionFlag(parts.flags, p);
  parts.settings = std::move(settings);
  parts.texts = texts;
  return ComposeStepRecord(parts);
}

inline std::string Header(int kind) {
  return NewStepRecord(kind);
}

class FormTest : public ::testing::Test {
 protected:
  FormTest() : form_(MakeMainForm(ui_)) {}

  // Starts the window in an empty folder (the settings file is missing) and
  // forgets the calls of the start.
  void StartWithoutSettings(const std::string& folder = "/nonexistent-t7366") {
    Form_Load(form_, "", folder);
    ui_.Take();
  }

  // Replaces the test list and shows no step.
  void SetRows(std::vector<std::string> rows) {
    ClearRows(form_);
    AppendRows(form_, std::move(rows));
    form_.CurrentStepIndex = -1;
    form_.set.modified = false;
  }

  const std::string& Row(int i) const { return form_.set.rows.at(static_cast<std::size_t>(i)); }

  FakeUiServices ui_;
  MainForm form_;
};

}  // namespace t7366::test
