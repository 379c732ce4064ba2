#include "modal_driver.h"

#include <QAbstractButton>
#include <QApplication>

namespace t7366::test {

ModalDriver::ModalDriver() {
  timer_.setInterval(5);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
  timer_.start();
}

ModalDriver::~ModalDriver() {
  timer_.stop();
}

void ModalDriver::Then(std::function<void(QWidget*)> handler) {
  handlers_.push_back(std::move(handler));
}

void ModalDriver::ThenPressOk() {
  Then([this](QWidget* modal) { PressOk(modal); });
}

void ModalDriver::PressOk(QWidget* modal) {
  {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr) {
      texts.push_back("<not a message box>");
      titles.push_back(modal->windowTitle());
      modal->close();
      return;
    }
    texts.push_back(box->text());
    titles.push_back(box->windowTitle());
    if (box->standardButtons() != QMessageBox::Ok) ++non_ok_boxes;
    // A question nobody expected (no OK button) is closed, so the test fails
    // on its texts instead of crashing.
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
      ok->click();
    } else {
      box->reject();
    }
  }
}

void ModalDriver::Poll() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr || modal == last_ || modal == ignored_ || !modal->isVisible()) return;
  last_ = modal;
  if (handlers_.empty()) {
    // Not expected by the test: recorded like any other, and closed so that
    // the test fails on its texts instead of hanging.
    PressOk(modal);
    return;
  }
  auto handler = std::move(handlers_.front());
  handlers_.pop_front();
  handler(modal);
}

}  // namespace t7366::test
