/*
 * Each function compares the value the widget shows with the wanted one and sets it only when they
 * differ. The text, checked and current-index setters run under a QSignalBlocker, so handlers
 * connected to those widgets never see a program update. The caption, enabled and visible setters
 * compare the control's own state, not the state it inherits from its parent.
 */
#include "ui/common/widget_sync.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "ui/common/qt_text.h"

namespace t7366::ui {

void SyncText(QLineEdit* edit, std::string_view cp1252) {
  const QString text = ToQt(cp1252);
  // setText would move the cursor to the end and clear any selection, so an unchanged text is left
  // alone.
  if (edit->text() == text) return;
  const QSignalBlocker block(edit);
  edit->setText(text);
}

void SyncCaption(QAbstractButton* button, std::string_view cp1252) {
  const QString text = ToQt(cp1252);
  if (button->text() != text) button->setText(text);
}

void SyncCaption(QLabel* label, std::string_view cp1252) {
  const QString text = ToQt(cp1252);
  if (label->text() != text) label->setText(text);
}

void SyncCaption(QGroupBox* frame, std::string_view cp1252) {
  const QString text = ToQt(cp1252);
  if (frame->title() != text) frame->setTitle(text);
}

void SyncCaption(QAction* action, std::string_view cp1252) {
  const QString text = ToQt(cp1252);
  if (action->text() != text) action->setText(text);
}

void SyncChecked(QAbstractButton* button, bool checked) {
  if (button->isChecked() == checked) return;
  const QSignalBlocker block(button);
  button->setChecked(checked);
}

void SyncChecked(QAction* action, bool checked) {
  if (action->isChecked() == checked) return;
  const QSignalBlocker block(action);
  action->setChecked(checked);
}

void SyncCurrentIndex(QComboBox* combo, int index) {
  if (combo->currentIndex() == index) return;
  const QSignalBlocker block(combo);
  combo->setCurrentIndex(index);
}

void SyncEnabled(QWidget* widget, bool enabled) {
  // WA_ForceDisabled tracks the widget's own disabled flag, whatever its parent's state. For
  // example, enabled=true with the flag clear returns here, and enabled=true with the flag set
  // goes on to setEnabled(true).
  if (widget->testAttribute(Qt::WA_ForceDisabled) != enabled) return;
  widget->setEnabled(enabled);
}

void SyncVisible(QWidget* widget, bool visible) {
  // A widget never shown or hidden by name follows its parent: it is hidden
  // by name even when it is not shown yet.
  if (widget->testAttribute(Qt::WA_WState_ExplicitShowHide) && widget->isHidden() != visible) {
    return;
  }
  // setVisible also marks the widget as explicitly shown or hidden, so a later call with the same
  // value takes the early return.
  widget->setVisible(visible);
}

void SyncEnabled(QAction* action, bool enabled) {
  // Actions compare their own flags and are set without a signal blocker.
  if (action->isEnabled() != enabled) action->setEnabled(enabled);
}

void SyncVisible(QAction* action, bool visible) {
  if (action->isVisible() != visible) action->setVisible(visible);
}

}  // namespace t7366::ui
