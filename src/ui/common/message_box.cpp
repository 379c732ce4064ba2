#include "ui/common/message_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <algorithm>

#include "model/names.h"
#include "ui/common/qt_text.h"

namespace t7366::ui {

QString MessageText(std::string_view cp1252) {
  QString text = ToQt(cp1252);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar('\r'), QChar('\n'));
  return text;
}

QMessageBox::StandardButton QtButton(MsgResult result) {
  switch (result) {
    case MsgResult::kYes:
      return QMessageBox::Yes;
    case MsgResult::kNo:
      return QMessageBox::No;
    case MsgResult::kCancel:
      return QMessageBox::Cancel;
    case MsgResult::kOk:
      break;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon QtIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::kCritical:
      return QMessageBox::Critical;
    case MsgIcon::kQuestion:
      return QMessageBox::Question;
    case MsgIcon::kExclamation:
      return QMessageBox::Warning;
    case MsgIcon::kInformation:
      return QMessageBox::Information;
    case MsgIcon::kNone:
      break;
  }
  return QMessageBox::NoIcon;
}

int TitleWidth(const QString& title) {
  // The window manager draws the title, mostly in a bold face of the
  // window's font, beside its icon and three buttons; the box itself
  // knows nothing of it and is sized by its text alone.
  QFont font = QApplication::font();
  font.setBold(true);
  constexpr int kTitleBarExtras = 140;
  return QFontMetrics(font).horizontalAdvance(title) + kTitleBarExtras;
}

void KeepTitleVisible(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  const int width = TitleWidth(box.windowTitle());
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
}

MsgResult ExecMessageBox(QWidget* parent, const MessageBoxSpec& message) {
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  if (message.buttons == MsgButtons::kYesNo) buttons = QMessageBox::Yes | QMessageBox::No;
  if (message.buttons == MsgButtons::kYesNoCancel) {
    buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  const std::string_view title = message.title.empty() ? kProgramTitle : message.title;
  QMessageBox box(QtIcon(message.icon), ToQt(title), MessageText(message.text), buttons, parent);
  box.setObjectName(QStringLiteral("MessageBox"));
  // A file name or a typed text is shown as it is, never read as markup.
  box.setTextFormat(Qt::PlainText);
  if (!message.informative_text.empty()) {
    box.setInformativeText(MessageText(message.informative_text));
    // A step's name is shown as typed, never read as markup, and the place
    // of an error on one line.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
      label->setTextFormat(Qt::PlainText);
      label->setWordWrap(false);
    }
  }
  KeepTitleVisible(box);
  box.setDefaultButton(QtButton(message.default_button));
  switch (box.exec()) {
    case QMessageBox::Yes:
      return MsgResult::kYes;
    case QMessageBox::No:
      return MsgResult::kNo;
    case QMessageBox::Cancel:
      return MsgResult::kCancel;
    default:
      return message.buttons == MsgButtons::kOk ? MsgResult::kOk : MsgResult::kCancel;
  }
}

}  // namespace t7366::ui
