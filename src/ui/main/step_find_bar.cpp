/*
 * Builds the find bar's box, arrow buttons, close button and status line, and turns typing, Enter,
 * the buttons and Escape into calls of the find and closed callbacks. The window sets those
 * callbacks, runs the search and hands the result back through ShowResult, which only draws it.
 * Either callback may be unset, so each use checks it first.
 */
#include "ui/main/step_find_bar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace t7366::ui {

StepFindBar::StepFindBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("StepFindBar"));
  // The list is narrow: the box and its buttons on one line, where the
  // match is under them.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 2);
  outer->setSpacing(0);
  auto* row = new QHBoxLayout;
  row->setSpacing(2);
  box_ = new QLineEdit(this);
  box_->setObjectName(QStringLiteral("StepFindText"));
  box_->setPlaceholderText(QStringLiteral("Find step"));
  box_->setClearButtonEnabled(true);
  box_->setToolTip(
      QStringLiteral("A step's name, or part of it: Enter finds the next, Shift+Enter the "
                     "previous, Escape closes"));
  auto* previous = new QToolButton(this);
  previous->setObjectName(QStringLiteral("StepFindPrevious"));
  previous->setArrowType(Qt::UpArrow);
  previous->setToolTip(QStringLiteral("Previous (Shift+F3)"));
  auto* next = new QToolButton(this);
  next->setObjectName(QStringLiteral("StepFindNext"));
  next->setArrowType(Qt::DownArrow);
  next->setToolTip(QStringLiteral("Next (F3)"));
  auto* close = new QToolButton(this);
  close->setObjectName(QStringLiteral("StepFindClose"));
  close->setText(QStringLiteral("x"));
  close->setToolTip(QStringLiteral("Close (Escape)"));
  for (QToolButton* button : {previous, next, close}) {
    button->setAutoRaise(true);
    // The buttons take no focus, so a click on them leaves the cursor in the box for more typing.
    button->setFocusPolicy(Qt::NoFocus);
  }
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("StepFindStatus"));
  row->addWidget(box_, 1);
  row->addWidget(previous);
  row->addWidget(next);
  row->addWidget(close);
  outer->addLayout(row);
  outer->addWidget(status_);
  status_->hide();
  // The filter sees the box's keys before the line edit does, so Enter and Escape are handled here
  // instead of by the box.
  box_->installEventFilter(this);
  hide();

  // textEdited fires only for the user's edits, not for setText, so typing asks for kHere while
  // Next and Previous ask for kNext and kPrevious.
  connect(box_, &QLineEdit::textEdited, this, [this] {
    if (find) find(FindFrom::kHere);
  });
  connect(next, &QToolButton::clicked, this, [this] {
    if (find) find(FindFrom::kNext);
  });
  connect(previous, &QToolButton::clicked, this, [this] {
    if (find) find(FindFrom::kPrevious);
  });
  connect(close, &QToolButton::clicked, this, [this] { Close(); });
}

void StepFindBar::Open() {
  show();
  box_->setFocus(Qt::ShortcutFocusReason);
  box_->selectAll();
}

void StepFindBar::Close() {
  hide();
  // Close only hides: the box keeps its text for the next Open, which selects all of it.
  if (closed) closed();
}

void StepFindBar::ShowResult(const StepFindResult& found, FindFrom direction) {
  const bool empty = box_->text().isEmpty();
  // With an empty box nothing is shown and the box stays plain, whatever found holds.
  if (empty) {
    status_->clear();
  } else if (found.row < 0) {
    status_->setText(QStringLiteral("Not found"));
  } else {
    // For example, ordinal 3, matches 7 and a wrap going forward show "3 of 7, from the top".
    QString text = QStringLiteral("%1 of %2").arg(found.ordinal).arg(found.matches);
    if (found.wrapped) {
      text += direction == FindFrom::kPrevious ? QStringLiteral(", from the bottom")
                                               : QStringLiteral(", from the top");
    }
    status_->setText(text);
  }
  // The label hides while it is empty, so it takes no room under the list.
  status_->setVisible(!status_->text().isEmpty());
  // The box turns red while no step's name holds its text.
  box_->setStyleSheet(empty || found.row >= 0
                          ? QString()
                          : QStringLiteral("QLineEdit { background: #ffd0d0; color: black; }"));
}

bool StepFindBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == box_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
      Close();
      // Consuming the key keeps the line edit from acting on it as well.
      return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (find) {
        find(key->modifiers().testFlag(Qt::ShiftModifier) ? FindFrom::kPrevious : FindFrom::kNext);
      }
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace t7366::ui
