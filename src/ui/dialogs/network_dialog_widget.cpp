// The network parameter dialog on Qt: MCC and MNC.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/dialogs/box_dialog.h"
#include "ui/dialogs/parameter_dialogs.h"

namespace t7366::ui {

std::unique_ptr<QDialog> MakeNetworkDialog(QWidget* parent, int& network_mcc, int& network_mnc) {
  auto window = std::make_unique<BoxDialog>(parent);
  auto logic = std::make_shared<dialogs::NetworkDialog>(
      dialogs::OpenNetworkDialog(network_mcc, network_mnc));
  BoxDialog* w = window.get();
  dialogs::NetworkDialog* d = logic.get();
  w->setWindowTitle(ToQt(d->title));

  auto* grid = new QGridLayout;
  const std::array<const char*, 2> names = {"MCC", "MNC"};
  for (int box = 0; box < 2; ++box) {
    const auto i = static_cast<std::size_t>(box);
    auto* edit = new QLineEdit(ToQt(d->boxes[i].text), w);
    edit->setObjectName(names[i]);
    edit->setFixedWidth(80);
    QObject::connect(edit, &QLineEdit::textEdited, w,
                     [d, i](const QString& text) { d->boxes[i].text = FromQt(text); });
    w->AddBox(box, edit);
    QLabel* label = MakeLabel(d->labels[i], edit, w);
    label->setObjectName(QString(names[i]) + "Label");
    grid->addWidget(label, box, 0);
    grid->addWidget(edit, box, 1);
  }
  auto* ok = new QPushButton(ToQt(d->ok_caption), w);
  ok->setObjectName("OKCancel_0");
  auto* cancel = new QPushButton(ToQt(d->cancel_caption), w);
  cancel->setObjectName("OKCancel_1");
  w->SetButtons(ok, cancel);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* outer = new QVBoxLayout(w);
  outer->addLayout(grid);
  outer->addLayout(buttons);

  int* mcc = &network_mcc;
  int* mnc = &network_mnc;
  w->callbacks.leave = [](int) { return dialogs::DialogStep{}; };  // checked at OK only
  w->callbacks.ok = [d, mcc, mnc](int, bool) { return dialogs::PressNetworkOk(*d, *mcc, *mnc); };
  w->callbacks.cancel = [d] { dialogs::CancelNetworkDialog(*d); };
  w->callbacks.render = [w, d] {
    for (int box = 0; box < 2; ++box) {
      if (auto* edit = qobject_cast<QLineEdit*>(w->Box(box))) {
        BoxDialog::SyncText(edit, d->boxes[static_cast<std::size_t>(box)].text);
      }
    }
  };
  w->KeepAlive(logic);
  return window;
}

bool ShowNetworkDialog(QWidget* parent, int& network_mcc, int& network_mnc) {
  const std::unique_ptr<QDialog> dialog = MakeNetworkDialog(parent, network_mcc, network_mnc);
  return dialog->exec() == QDialog::Accepted;
}

std::unique_ptr<QDialog> MakeSampleNetworkDialog(QWidget* parent) {
  auto codes = std::make_shared<std::array<int, 2>>(std::array<int, 2>{262, 2});
  std::unique_ptr<QDialog> dialog = MakeNetworkDialog(parent, (*codes)[0], (*codes)[1]);
  auto* window = static_cast<BoxDialog*>(dialog.get());
  window->KeepAlive(codes);
  return dialog;
}

}  // namespace t7366::ui
