// Small helpers for driving the dialogs with real input events.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace t7366::test {

// Shows a dialog and waits until it is the active window, so that focus
// moves as it does for a user.
inline void ShowActive(QDialog* dialog) {
  dialog->show();
  QApplication::setActiveWindow(dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
}

// After a message box: the dialog is active again and its focus restored.
inline void WaitActive(QWidget* dialog) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
}

template <typename T>
T* Find(QWidget* parent, const char* name) {
  T* child = parent->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(nullptr, child) << name;
  return child;
}

// Clicks into a line edit, replaces its text by typing, like a user.
inline void TypeInto(QLineEdit* edit, const QString& text) {
  QTest::mouseClick(edit, Qt::LeftButton);
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
}

inline bool IsCyan(QWidget* box) {
  return box->palette().color(QPalette::Base) == QColor(0, 255, 255);
}

}  // namespace t7366::test
