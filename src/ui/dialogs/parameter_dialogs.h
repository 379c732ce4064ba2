// The four modal parameter dialogs on Qt Widgets. Each Show function opens
// its dialog modally over `parent` and returns true when OK stored the
// values; Cancel, Escape and the window frame store nothing. The Make
// functions build a dialog without showing it (for tests and pictures); the
// caller's data must outlive the dialog.
#pragma once

#include <memory>
#include <string>

#include "editor/dialogs/ber_dialog.h"
#include "editor/dialogs/limits_dialog.h"
#include "editor/dialogs/network_dialog.h"
#include "editor/dialogs/text_dialog.h"

class QDialog;
class QWidget;

namespace t7366::ui {

// "Limits": power tolerances and measurement limits of the loaded step.
bool ShowLimitsDialog(QWidget* parent, const dialogs::LimitsDialogInputs& inputs,
                      std::string& current_step_texts);
std::unique_ptr<QDialog> MakeLimitsDialog(QWidget* parent,
                                          const dialogs::LimitsDialogInputs& inputs,
                                          std::string& current_step_texts);

// "Network Parameter": the test set's MCC and MNC (the test set's name is
// for the messages).
bool ShowNetworkDialog(QWidget* parent, int& network_mcc, int& network_mnc,
                       const std::string& test_set_name = {});
std::unique_ptr<QDialog> MakeNetworkDialog(QWidget* parent, int& network_mcc, int& network_mnc,
                                           const std::string& test_set_name = {});

// The text entry dialog for TextContext (1, 2, 3, 6 or 8). Shows the
// capacity message first when little room is left. Returns false without
// showing anything for any other context.
bool ShowTextDialog(QWidget* parent, const dialogs::TextDialogInputs& inputs,
                    std::string& current_step_texts);
std::unique_ptr<QDialog> MakeTextDialog(QWidget* parent, const dialogs::TextDialogInputs& inputs,
                                        std::string& current_step_texts);

// "BER/FER" or, with inputs.bler (BerDialogBler), "BLER-USF / BLER-BCS".
bool ShowBerDialog(QWidget* parent, const dialogs::BerDialogInputs& inputs,
                   std::string& current_step_texts);
std::unique_ptr<QDialog> MakeBerDialog(QWidget* parent, const dialogs::BerDialogInputs& inputs,
                                       std::string& current_step_texts);

// Dialogs filled with sample data that they own, for pictures of the windows.
std::unique_ptr<QDialog> MakeSampleLimitsDialog(QWidget* parent);
std::unique_ptr<QDialog> MakeSampleNetworkDialog(QWidget* parent);
std::unique_ptr<QDialog> MakeSampleTextDialog(QWidget* parent);
std::unique_ptr<QDialog> MakeSampleBerDialog(QWidget* parent, bool bler);

}  // namespace t7366::ui
