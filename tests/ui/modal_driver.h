// Answers the modal windows that open while a test runs: each new modal
// window (a message box or a dialog) is handed to the next queued handler.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <vector>

namespace t7366::test {

class ModalDriver {
 public:
  ModalDriver();
  ~ModalDriver();

  // Queues a handler for the next modal window that opens.
  void Then(std::function<void(QWidget*)> handler);
  // Queues: the next modal window is a message box; record it and press OK.
  // A modal window that opens with no handler queued is treated the same way.
  void ThenPressOk();

  // Texts and titles of the message boxes answered by ThenPressOk.
  std::vector<QString> texts;
  std::vector<QString> titles;
  // Message boxes whose buttons other than OK were offered.
  int non_ok_boxes = 0;
  bool AllHandled() const { return handlers_.empty(); }
  // A window under test, shown modally with show(): not a window to answer.
  void Ignore(QWidget* window) { ignored_ = window; }

 private:
  void Poll();
  void PressOk(QWidget* modal);

  QTimer timer_;
  std::deque<std::function<void(QWidget*)>> handlers_;
  QPointer<QWidget> last_;
  QPointer<QWidget> ignored_;
};

}  // namespace t7366::test
