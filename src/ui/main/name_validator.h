// Keeps the middle dot and the bullet out of the step name's box as the
// user types or pastes, with the cursor where it was: the editor drops them
// from the step name (SetTestName), and the box shows what the editor keeps.
// (The test set name holds them safely.)
#pragma once

#include <QValidator>

namespace t7366::ui {

class NameValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};

}  // namespace t7366::ui
