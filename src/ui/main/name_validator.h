// Keeps the middle dot and the bullet out of a name box (the test set's and
// the step's) as the user types or pastes, with the cursor where it was:
// the editor drops them from the names (SetTestName, SetTestSetName), and
// the box shows what the editor keeps.
#pragma once

#include <QValidator>

namespace t7366::ui {

class NameValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};

}  // namespace t7366::ui
