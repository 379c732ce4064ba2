/*
 * Puts the steps on the clipboard twice, as raw bytes under the program's own type and as plain
 * text, and reads them back preferring the raw bytes, so a copy made within the program comes back
 * byte for byte.
 */
#include "ui/main/step_clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "ui/common/qt_text.h"

namespace t7366::ui {

void PutStepsOnClipboard(const std::string& text) {
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kStepsMimeType),
                QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  // A text editor takes the lines as the lines of its own platform.
  QString plain = ToQt(text);
#ifndef _WIN32
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
  data->setText(plain);
  QApplication::clipboard()->setMimeData(data);
}

std::string StepsFromClipboard() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  // With no clipboard data at all the result is an empty string.
  if (data == nullptr) return {};
  const QString type = QString::fromLatin1(kStepsMimeType);
  if (data->hasFormat(type)) {
    const QByteArray bytes = data->data(type);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  }
  return data->hasText() ? FromQt(data->text()) : std::string();
}

}  // namespace t7366::ui
