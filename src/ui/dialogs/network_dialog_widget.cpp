// The network parameter dialog on Qt: MCC and MNC.
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/dialogs/box_dialog.h"
#include "ui/dialogs/parameter_dialogs.h"

namespace t7366::ui {

// The OK callback keeps pointers to the caller's MCC and MNC and passes them to PressNetworkOk, so
// both ints must outlive the dialog.
std::unique_ptr<QDialog> MakeNetworkDialog(QWidget* parent, int& network_mcc, int& network_mnc,
                                           const std::string& test_set_name) {
  auto window = std::make_unique<BoxDialog>(parent);
  auto logic = std::make_shared<dialogs::NetworkDialog>(
      dialogs::OpenNetworkDialog(network_mcc, network_mnc, test_set_name));
  BoxDialog* w = window.get();
  dialogs::NetworkDialog* d = logic.get();
  w->setWindowTitle(ToQt(d->title));
  w->setMinimumWidth(260);  // room for the title

  auto* grid = new QGridLayout;
  // The box id is also the grid row, so the boxes stack in id order, each with its label in column
  // 0.
  for (int box : {dialogs::kMccBox, dialogs::kMncBox}) {
    const auto i = static_cast<std::size_t>(box);
    const QString name = ToQt(d->labels[i]);  // "MCC", "MNC"
    QLineEdit* edit = w->AddLineBox(box, d->boxes[i].text, name, 80);
    QLabel* label = MakeLabel(d->labels[i], edit, w);
    label->setObjectName(name + "Label");
    grid->addWidget(label, box, 0);
    grid->addWidget(edit, box, 1);
  }
  auto* outer = new QVBoxLayout(w);
  outer->addLayout(grid);
  outer->addLayout(w->MakeButtonRow(d->ok_caption, d->cancel_caption));

  // Raw pointers are captured because the lambdas outlive this call's reference parameters.
  int* mcc = &network_mcc;
  int* mnc = &network_mnc;
  w->callbacks.leave = [](int) { return dialogs::DialogStep{}; };  // read at OK only
  w->callbacks.ok = [d, mcc, mnc](int, bool) { return dialogs::PressNetworkOk(*d, *mcc, *mnc); };
  w->callbacks.cancel = [d] { dialogs::CancelNetworkDialog(*d); };
  w->callbacks.render = [w, d] { w->SyncLineBoxes(d->boxes); };
  w->KeepAlive(logic);
  return window;
}

// Unlike the other Show functions, this one builds the dialog straight over the caller's values,
// with no copy in between.
bool ShowNetworkDialog(QWidget* parent, int& network_mcc, int& network_mnc,
                       const std::string& test_set_name) {
  const std::unique_ptr<QDialog> dialog =
      MakeNetworkDialog(parent, network_mcc, network_mnc, test_set_name);
  return dialog->exec() == QDialog::Accepted;
}

std::unique_ptr<QDialog> MakeSampleNetworkDialog(QWidget* parent) {
  // The sample codes live in a shared array owned by the dialog, since the OK callback keeps
  // pointers into it.
  auto codes = std::make_shared<std::array<int, 2>>(std::array<int, 2>{262, 2});
  std::unique_ptr<QDialog> dialog = MakeNetworkDialog(parent, (*codes)[0], (*codes)[1]);
  static_cast<BoxDialog*>(dialog.get())->KeepAlive(codes);
  return dialog;
}

}  // namespace t7366::ui
