// The test list as a Qt list model over the form's rows: each row shows its
// visible part (the step name or the group header caption). The model
// follows the rows through the form's row journal, so that the views hear
// of exactly the rows inserted, removed or changed, and of a reset only when
// the whole list was replaced. Group headers are bold and shaded
// (kGroupHeaderRole tells them from the steps).
#pragma once

#include <QAbstractListModel>

#include "editor/main_form.h"

namespace t7366::ui {

class TestListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  // True for a group header row.
  static constexpr int kGroupHeaderRole = Qt::UserRole;

  // The form must outlive the model.
  explicit TestListModel(MainForm& form, QObject* parent = nullptr);
  ~TestListModel() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // Rows can be dragged within the list (TestListView moves them through
  // the editor).
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }

  // Tells the views what changed in the rows since the last call; true when
  // rows came or went (not when only their texts changed).
  bool Sync();

 private:
  void Reset();

  MainForm& form_;
  RowReaderId reader_;
  int shown_rows_;
};

}  // namespace t7366::ui
