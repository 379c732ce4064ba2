// Showing the editor's values in widgets. Each function sets only what
// differs from what the widget shows, with the widget's signals blocked: a
// program change never looks like a user's, and a widget that already shows
// the value costs a comparison, not a repaint.
#pragma once

#include <string_view>

class QAbstractButton;
class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace t7366::ui {

// Text boxes keep the cursor where it is when their text does not change.
void SyncText(QLineEdit* edit, std::string_view cp1252);
void SyncCaption(QAbstractButton* button, std::string_view cp1252);
void SyncCaption(QLabel* label, std::string_view cp1252);
void SyncCaption(QGroupBox* frame, std::string_view cp1252);
void SyncCaption(QAction* action, std::string_view cp1252);
void SyncChecked(QAbstractButton* button, bool checked);
void SyncChecked(QAction* action, bool checked);
void SyncCurrentIndex(QComboBox* combo, int index);
// Enabled and visible as the control's own flags say; a widget inside a
// disabled or hidden frame keeps its own flags for when the frame returns.
void SyncEnabled(QWidget* widget, bool enabled);
void SyncVisible(QWidget* widget, bool visible);
void SyncEnabled(QAction* action, bool enabled);
void SyncVisible(QAction* action, bool visible);

}  // namespace t7366::ui
