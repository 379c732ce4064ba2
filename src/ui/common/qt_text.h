// Windows-1252 text of the core to Qt strings and back. A character the code
// page cannot hold becomes '?'.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "model/text.h"

namespace t7366::ui {

inline QString ToQt(std::string_view cp1252) {
  const std::string utf8 = Cp1252ToUtf8(cp1252);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string FromQt(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return Utf8ToCp1252(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace t7366::ui
