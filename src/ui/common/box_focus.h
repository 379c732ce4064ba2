// The keyboard and focus rules that the main window and the dialogs share:
// Enter moves the focus on as Tab does, and a box that the user leaves for
// another control of its window is checked. The filter watches only the
// widgets given to it, never the whole application.
#pragma once

#include <QHash>
#include <QObject>
#include <functional>

class QWidget;

namespace t7366::ui {

class BoxFocusFilter : public QObject {
  Q_OBJECT

 public:
  explicit BoxFocusFilter(QObject* parent) : QObject(parent) {}

  // Enter (Return or the keypad's Enter, without Shift, Ctrl or Alt) in
  // `widget` moves on to the next control; a multi-line box keeps Enter for
  // a new line.
  void MoveOnWithEnter(QWidget* widget);
  // `box` is box `id`: `leave(id, now)` runs when it loses the focus to
  // `now`, another control of the same window, by the user's doing (a
  // message box or a menu taking the focus is not leaving the box).
  void CheckOnLeave(QWidget* box, int id);

  std::function<void(int id, QWidget* now)> leave;
  // A key pressed in a box watched by CheckOnLeave, before the box sees it.
  std::function<void(int id)> key_pressed;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QHash<const QObject*, bool> enter_moves_on_;  // true: moves on
  QHash<const QObject*, int> boxes_;
};

}  // namespace t7366::ui
