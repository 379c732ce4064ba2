/*
 * Converts the core's filter "Name|pattern|Name|pattern" into the toolkit's form, taking the parts
 * in pairs. For example "Config (*.cfg)|*.cfg" becomes "Config (*.cfg *.CFG)".
 */
#include "ui/common/file_filter.h"

#include <QStringList>

#include "ui/common/qt_text.h"

namespace t7366::ui {

QString QtFileFilter(std::string_view filter) {
  const QStringList parts = ToQt(filter).split(QChar('|'));
  QStringList rows;
  // A trailing name with no pattern after it is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString pattern = parts[i + 1];
    // "*.cfg" also finds "X.CFG" on file systems that tell the cases apart.
    if (pattern != QStringLiteral("*.*") && pattern.toLower() != pattern.toUpper()) {
      // Patterns with letters are listed in both cases, e.g. "*.cfg *.CFG"; "*.*" becomes "*".
      pattern = pattern.toLower() + QChar(' ') + pattern.toUpper();
    } else if (pattern == QStringLiteral("*.*")) {
      pattern = QStringLiteral("*");
    }
    QString name = parts[i];
    const qsizetype paren = name.indexOf(QChar('('));
    // Removes any bracketed part already in the name, so the pattern is not shown twice; a name
    // that starts with "(" is kept whole.
    if (paren > 0) name = name.left(paren).trimmed();
    rows << name + QStringLiteral(" (") + pattern + QChar(')');
  }
  return rows.join(QStringLiteral(";;"));
}

}  // namespace t7366::ui
