/*
 * Implements BoxFocusFilter. Widgets registered through MoveOnWithEnter or CheckOnLeave get this
 * object as their event filter. A plain Enter becomes a Tab where Enter moves on, and a checked
 * box that loses the focus runs the leave callback. Two hashes keyed by the watched object hold
 * each widget's settings, and both entries go when the widget is destroyed. CheckOnLeave passes
 * through MoveOnWithEnter, so every checked box also follows the Enter rule.
 */
#include "ui/common/box_focus.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace t7366::ui {
namespace {

bool IsMultiLine(const QObject* widget) {
  return qobject_cast<const QPlainTextEdit*>(widget) != nullptr ||
         qobject_cast<const QTextEdit*>(widget) != nullptr;
}

bool IsPlainEnter(const QKeyEvent* key) {
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  // Keypad Enter carries KeypadModifier, which is masked out so it counts as plain; any other
  // modifier, such as Shift+Enter, makes it not plain.
  return enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

void BoxFocusFilter::MoveOnWithEnter(QWidget* widget) {
  // A repeated registration stops here, so the filter and the destroyed connection are set up only
  // once per widget.
  if (enter_moves_on_.contains(widget)) return;
  // A multi-line box is stored as false, so Enter still types a new line there.
  enter_moves_on_.insert(widget, !IsMultiLine(widget));
  widget->installEventFilter(this);
  // A multi-line box moves on with Tab too, instead of typing it.
  if (auto* multi = qobject_cast<QPlainTextEdit*>(widget)) multi->setTabChangesFocus(true);
  if (auto* multi = qobject_cast<QTextEdit*>(widget)) multi->setTabChangesFocus(true);
  connect(widget, &QObject::destroyed, this, [this](QObject* gone) {
    enter_moves_on_.remove(gone);
    boxes_.remove(gone);
  });
}

void BoxFocusFilter::CheckOnLeave(QWidget* box, int id) {
  MoveOnWithEnter(box);
  boxes_.insert(box, id);
}

bool BoxFocusFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto box = boxes_.constFind(watched);
    // key_pressed runs for every key in a checked box, Enter included, before that key is handled.
    if (box != boxes_.constEnd() && key_pressed) key_pressed(box.value());
    if (enter_moves_on_.value(watched, false) && IsPlainEnter(static_cast<QKeyEvent*>(event))) {
      // Sending a Tab to the same widget makes the toolkit move the focus on; returning true keeps
      // the Enter from reaching the widget.
      QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
      QCoreApplication::sendEvent(watched, &tab);
      return true;
    }
    return false;
  }
  if (event->type() != QEvent::FocusOut || !leave) return false;
  const auto box = boxes_.constFind(watched);
  if (box == boxes_.constEnd()) return false;
  const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
  // Focus lost to window deactivation or a popup such as a menu or a message box is not the user
  // leaving the box.
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
  QWidget* now = QApplication::focusWidget();
  const auto* left = static_cast<QWidget*>(watched);
  // The callback needs the control that got the focus, and it runs only when that control is in
  // the same window.
  if (now == nullptr || now->window() != left->window()) return false;
  leave(box.value(), now);
  // The focus-out still reaches the box itself.
  return false;
}

}  // namespace t7366::ui
