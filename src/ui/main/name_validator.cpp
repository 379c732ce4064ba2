/*
 * Drops every character whose CP1252 form is a single record-separator byte and moves the cursor
 * back once for each one dropped before it, so the input is always accepted.
 */
#include "ui/main/name_validator.h"

#include <string>

#include "model/text.h"
#include "ui/common/qt_text.h"

namespace t7366::ui {

QValidator::State NameValidator::validate(QString& input, int& pos) const {
  QString kept;
  kept.reserve(input.size());
  int kept_pos = pos;
  for (qsizetype i = 0; i < input.size(); ++i) {
    const std::string cp1252 = FromQt(QString(input[i]));
    if (cp1252.size() == 1 && IsRecordSeparator(cp1252[0])) {
      if (i < pos) --kept_pos;
      continue;
    }
    kept += input[i];
  }
  input = kept;
  pos = kept_pos;
  return Acceptable;
}

}  // namespace t7366::ui
