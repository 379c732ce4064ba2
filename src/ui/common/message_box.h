// The editor's message boxes on Qt, for the window and the dialogs alike:
// the buttons, icon and default of a MessageBoxSpec, its title (the
// program's when it has none) and its text with the core's line breaks.
#pragma once

#include <QMessageBox>
#include <QString>
#include <string_view>

#include "model/message_box.h"

class QWidget;

namespace t7366::ui {

// Turns the core's line breaks (CR, CR LF) into the toolkit's.
QString MessageText(std::string_view cp1252);

QMessageBox::StandardButton QtButton(MsgResult result);
QMessageBox::Icon QtIcon(MsgIcon icon);

// The width a box needs to show `title` whole in the window manager's title
// bar.
int TitleWidth(const QString& title);
// Keeps `box` at least as wide as its title (TitleWidth).
void KeepTitleVisible(QMessageBox& box);

// Shows the message box modally over `parent` and returns the button
// pressed; closing a box without a Cancel button counts as Cancel, except
// for an OK-only box, where it is OK.
MsgResult ExecMessageBox(QWidget* parent, const MessageBoxSpec& message);

}  // namespace t7366::ui
