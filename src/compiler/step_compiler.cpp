/*
 * Compiles one test step into script commands or, when run.listing is set, into listing lines.
 * CompileTestStep runs a fixed sequence: step label, question and input boxes, RF level,
 * connection set-up or handover, location update, the first checked connect option, sequencing
 * checks, signalling query, measurements and release. State carried from step to step lives in the
 * CompileRun: connection_open records what is left open, connection_kind marks a GPRS attach or
 * VGCS call, signalling_queried tells whether the query was written, and last_rf_level holds the
 * level in force. Errors go through ReportCompileError, and most of them let the step go on
 * compiling.
 */
#include "compiler/step_compiler.h"

#include <string>

#include "compiler/channels.h"
#include "compiler/limits_network.h"
#include "compiler/measurements.h"
#include "compiler/query_text.h"
#include "model/step_fields.h"

namespace t7366 {
namespace {

// What the step does to the connection.
enum class StepConnect { kNewConnection, kNoConnect, kLocationUpdate };

void WriteStepInfo(CompileRun& run) {
  // The info text is written only in a script, and only when the name is non-empty and the Info
  // box is checked.
  if (run.listing) return;
  const std::string& name = run.host.TestName();
  if (!name.empty() && run.host.ChkMeas(kInfo)) {
    WriteCommand(run, "AUTotest:TEXT INFO,'','", name, "','',''");
  }
}

void WriteSignallingQuery(CompileRun& run) {
  WriteCommand(run, "SENSe:SIGNalling:ALL?");
  PrintLine(run, "    Query for IMSI, IMEI, Power Class, Number");
}

// A call, data call or attach: prompt, command, info and fail action in a
// script; one banner in a listing.
void CompileSimpleConnect(CompileRun& run, int text_field, std::string_view label,
                          const std::string& command, const std::string& banner,
                          bool query_in_banner) {
  // A listing gets one banner; with query_in_banner, the prompt's argument list follows the banner
  // text.
  if (run.listing) {
    PrintBanner(
        run,
        query_in_banner ? banner + BuildQueryText(run, text_field, label, kNoTextField) : banner,
        '*');
    return;
  }
  // In a script the order is prompt, connect command, step info, then fail action.
  WriteCommand(run, "AUTotest:TEXT NEXT", BuildQueryText(run, text_field, label, kNoTextField));
  WriteCommand(run, command);
  WriteStepInfo(run);
  WriteFailAction(run, true);
}

// VGCS call from base; false when the step ends here.
bool CompileVgcsFromBase(CompileRun& run) {
  const std::string_view p = Field(run, kVgcsGroupField);
  const std::size_t bar = p.find(kTextSeparator);
  // The group field must read "group|priority"; without the separator nothing is written and the
  // step ends.
  if (bar == std::string_view::npos) {
    ReportCompileError(run, "Group ID and Call Priority missing");
    return false;
  }
  const std::string group(p.substr(0, bar));
  const std::string priority(p.substr(bar + 1));
  // An unknown priority gives the parameter 0. Example: "12|B" writes CALL:VGCS:LISTENer 12,6.
  const int code = CallPriorityCode(priority);
  if (run.listing) {
    PrintBanner(run,
                "VGCS Call from Base, Group ID:" + group + ", Call Priority:" + priority +
                    " (Param:" + std::to_string(code) + ")",
                '*');
    PrintBanner(run, BuildQueryText(run, kVgcsBaseTextField, "VGCS BS-Call", kNoTextField), ' ');
    return true;
  }
  WriteCommand(run, "AUTotest:TEXT NEXT",
               BuildQueryText(run, kVgcsBaseTextField, "VGCS BS-Call", kNoTextField));
  WriteCommand(run, "AUTotest:WAIT 3");
  WriteCommand(run, "CALL:VGCS:LISTENer ", group, ",", std::to_string(code));
  WriteStepInfo(run);
  WriteFailAction(run, true);
  return true;
}

// An SMS from the base (its text and attributes) or the mobile (its text);
// false when the step ends here.
bool CompileSms(CompileRun& run, bool from_base) {
  const int required = from_base ? kSmsBaseAttributesField : kSmsMobileTextField;
  // From the base, the attributes field must hold a separator; from the mobile, the text field
  // must. If it does not, the step ends with an error.
  if (Field(run, required).find(kTextSeparator) == std::string_view::npos) {
    ReportCompileError(run,
                       from_base ? "Softkeys and Message class missing" : "SMS text is missing");
    return false;
  }
  const std::string sms = from_base ? BuildSmsText(run, kSmsBaseTextField, kSmsBaseAttributesField)
                                    : BuildSmsText(run, kSmsMobileTextField, kNoTextField);
  if (run.listing) {
    PrintBanner(run, from_base ? "SMS Call from Base" : "SMS Call from Mobile", '*');
    PrintBanner(run, sms, ' ');
    return true;
  }
  // The SMS from the mobile is written as a query ending in "?"; the SMS from the base is written
  // as a plain command.
  WriteCommand(run, (from_base ? "AUTotest:SMS:BSOR " : "AUTotest:SMS:MSOR? "), sms);
  WriteStepInfo(run);
  WriteFailAction(run, false);
  return true;
}

// The first checked connect option; false when the step ends here.
bool CompileConnectOption(CompileRun& run, StepConnect& connect_kind) {
  CompileHost& host = run.host;
  // The order the connect options are looked for (Location Update is
  // compiled before them).
  static constexpr int kOrder[] = {kCallFromMobile,     kCallFromBase,     kGprsAttach,
                                   kVgcsCallFromMobile, kVgcsCallFromBase, kDataCallFromMobile,
                                   kDataCallFromBase,   kSmsCallFromBase,  kSmsCallFromMobile};
  int option = -1;
  for (int i : kOrder) {
    // Only the first checked option in kOrder is compiled; any other option checked in the same
    // step is ignored.
    if (host.ChkCall(i)) {
      option = i;
      break;
    }
  }
  // With no connect option, connect_kind keeps kNoConnect or kLocationUpdate.
  if (option < 0) return true;
  // A connect option overrides a Location Update checked in the same step, so CheckSequence treats
  // the step as a new connection.
  connect_kind = StepConnect::kNewConnection;
  // The step's measurements are those of the connection it makes. A GPRS
  // attach or VGCS call sets its own kind below; a call, data call or SMS
  // makes a plain one, also when the step before left an attach or a VGCS
  // call open: that is reported once, as the missing release, and the
  // step is not compiled (nor its settings checked) as a GPRS or VGCS step.
  run.connection_kind = 0;
  WriteRepeatCommand(run);
  switch (option) {
    case kCallFromMobile:
      // Cleared so that step 11 of CompileTestStep writes the signalling query again after a call
      // from the mobile; the data call from the mobile does the same.
      run.signalling_queried = false;
      WriteCallNumberCommand(run, kConnectTextField);
      CompileSimpleConnect(run, kConnectTextField, "MS-Call", "CALL:MS",
                           "CALL from MOBILE: ", true);
      break;
    case kCallFromBase:
      CompileSimpleConnect(run, kCallFromBaseTextField, "BS-Call", "CALL:BS",
                           "CALL from BASESTATION: ", true);
      break;
    case kGprsAttach:
      // The tester model decides which of the two attach kinds is stored; CompileRelease accepts
      // either one for a GPRS Detach.
      run.connection_kind =
          host.TesterModel() == kModel7252GprsGoNoGo ? kGprsAttachGoNoGo : kGprsAttach;
      CompileSimpleConnect(run, kGprsAttachTextField, "GPRS Attach", "CALL:GPRS:AUTotest:ATTach",
                           "GPRS Attach", false);
      // In Go/NoGo mode a cursor above 0 is reported as an error, but the attach is still written.
      if (host.TesterModel() == kModel7252GprsGoNoGo &&
          (run.channel_cursor > 0 || run.power_level_cursor > 0)) {
        ReportCompileError(run,
                           "In GPRS Go/NoGo Mode no handover and no power level change possible");
      }
      break;
    case kVgcsCallFromMobile:
      run.connection_kind = kVgcsCallFromMobile;
      CompileSimpleConnect(run, kConnectTextField, "VGCS MS-Call", "CALL:VGCS:TALKer?",
                           "VGCS Call from Mobile", true);
      break;
    case kVgcsCallFromBase:
      run.connection_kind = kVgcsCallFromBase;
      return CompileVgcsFromBase(run);
    case kDataCallFromMobile:
      run.signalling_queried = false;
      WriteCallNumberCommand(run, kConnectTextField);
      CompileSimpleConnect(run, kConnectTextField, "MS-Call", "CALL:DATA:MS",
                           "DATA CALL from MOBILE: ", true);
      break;
    case kDataCallFromBase:
      CompileSimpleConnect(run, kCallFromBaseTextField, "BS-Call", "CALL:DATA:BS",
                           "DATA CALL from BASESTATION: ", true);
      break;
    case kSmsCallFromBase:
      return CompileSms(run, true);
    case kSmsCallFromMobile:
      return CompileSms(run, false);
    default:
      break;
  }
  return true;
}

// The queries and the info text (kQuestionBox..kInfo) are no measurements.
bool AnyMeasurementOrRelease(const CompileHost& host) {
  for (int i = 0; i < kMeasCount; ++i) {
    // Indexes from kQuestionBox to kInfo are skipped; any other checked measurement, or any of the
    // three releases, counts.
    if ((i < kQuestionBox || i > kInfo) && host.ChkMeas(i)) return true;
  }
  return host.ChkRelease(kReleaseFromMobile) || host.ChkRelease(kReleaseFromBase) ||
         host.ChkRelease(kGprsDetach);
}

// Sequencing checks; false when the step is a pure query step and ends.
bool CheckSequence(CompileRun& run, StepConnect connect_kind, bool query) {
  CompileHost& host = run.host;
  // When nothing connects and nothing is open, a step with only query boxes ends quietly. Anything
  // else is an error whose text depends on whether an earlier step already queried signalling.
  if (connect_kind == StepConnect::kNoConnect && run.connection_open == OpenConnection::kNone) {
    if (query && !AnyMeasurementOrRelease(host)) return false;
    ReportCompileError(run, run.signalling_queried
                                ? "No Call in this Test Step, but Release in previous Test Step"
                                : "First Test Step needs a Call");
  } else if (connect_kind != StepConnect::kNoConnect &&
             run.connection_open != OpenConnection::kNone) {
    // Connecting while the previous step left a connection open is an error, and connection_open
    // is left unchanged.
    ReportCompileError(run,
                       "Call or Loc.Update or Attach in this Test Step, but No Release or Detach "
                       "in previous Test Step");
  } else if (connect_kind == StepConnect::kNewConnection) {
    // A new connection records what stays open: a data call, nothing after an SMS, or a call for
    // anything else, GPRS attach and VGCS included. A Location Update leaves connection_open
    // unchanged.
    if (host.ChkCall(kDataCallFromMobile) || host.ChkCall(kDataCallFromBase)) {
      run.connection_open = OpenConnection::kDataCall;
    } else if (host.ChkCall(kSmsCallFromMobile) || host.ChkCall(kSmsCallFromBase)) {
      run.connection_open = OpenConnection::kNone;
    } else {
      run.connection_open = OpenConnection::kCall;
    }
  }
  // The errors above do not stop the step; only a pure query step returns false.
  return true;
}

void AfterRelease(CompileRun& run, const char* not_after_attach) {
  // The VGCS releases clear connection_kind before they call here, so this error is not raised for
  // them.
  if (run.connection_kind != 0) ReportCompileError(run, not_after_attach);
  run.connection_kind = 0;
  // Releasing with no open connection is reported, and the state is cleared in every case.
  if (run.connection_open == OpenConnection::kNone) {
    ReportCompileError(run, "Release from Mobile only after an established call");
  }
  run.connection_open = OpenConnection::kNone;
}

void CompileRelease(CompileRun& run) {
  CompileHost& host = run.host;
  int release = -1;
  // Only the first checked release is compiled.
  for (int i = 0; i < kReleaseCount && release < 0; ++i) {
    if (host.ChkRelease(i)) release = i;
  }
  if (release < 0) return;
  WriteLabel(run, 2);
  WriteRepeatCommand(run);
  const bool vgcs =
      run.connection_kind == kVgcsCallFromMobile || run.connection_kind == kVgcsCallFromBase;
  // The VGCS stop command follows the kind the connection was opened with: talker after a call
  // from the mobile, listener otherwise.
  const char* stop_vgcs =
      run.connection_kind == kVgcsCallFromMobile ? "CALL:VGCS:STPTalker" : "CALL:VGCS:STPListener";
  if (release == kReleaseFromMobile) {
    // A VGCS release from the mobile stops the talker or listener and sends the UU message; the
    // banner shows it as an emergency release from the base.
    if (vgcs) {
      WriteCommand(run, stop_vgcs);
      WriteCommand(run, "CALL:VGCS:UUMessage");
      PrintBanner(run, "VGCS EMERGENCY RELEASE from BASESTATION", '+');
      run.connection_kind = 0;
    } else if (run.listing) {
      PrintBanner(run,
                  "RELEASE from MOBILE: " +
                      BuildQueryText(run, kReleaseTextField, "BS-Release", kNoTextField),
                  '+');
    } else {
      WriteCommand(run, "AUTotest:TEXT NEXT",
                   BuildQueryText(run, kReleaseTextField, "BS-Release", kNoTextField));
      WriteCommand(run, "CALL:MS:RELease");
    }
    WriteFailAction(run, false);
    AfterRelease(run, "Release from Mobile not after GPRS Attach");
  } else if (release == kReleaseFromBase) {
    if (vgcs) {
      WriteCommand(run, stop_vgcs);
      PrintBanner(run, "VGCS RELEASE from BASESTATION", '+');
      run.connection_kind = 0;
    } else {
      WriteCommand(run, "CALL:BS:RELease");
      PrintBanner(run, "RELEASE from BASESTATION", '+');
    }
    WriteFailAction(run, false);
    AfterRelease(run, "Release from Base not after GPRS Attach");
  } else {
    run.connection_open = OpenConnection::kNone;
    WriteCommand(run, "CALL:GPRS:AUTotest:DETach");
    PrintBanner(run, "GPRS Detach", '+');
    WriteFailAction(run, false);
    if (run.connection_kind != kGprsAttach && run.connection_kind != kGprsAttachGoNoGo) {
      ReportCompileError(run, "GPRS Detach only when (GPRS) attached");
    }
    run.connection_kind = 0;
  }
}

}  // namespace

void CompileTestStep(CompileRun& run) {
  CompileHost& host = run.host;
  // Call steps get label digit 3 and all other steps get 2.
  const bool call_step = host.ChkCall(kCallFromMobile) || host.ChkCall(kCallFromBase);
  bool query = false;

  // 1. Step label.
  if (call_step) {
    WriteLabel(run, 3);
  } else {
    WriteLabel(run, 2);
    // Step info is written here for a step without query boxes; a query step writes it after its
    // boxes.
    if (!host.ChkMeas(kQuestionBox) && !host.ChkMeas(kInputBox)) WriteStepInfo(run);
  }
  PrintLine(run, "");
  if (run.listing) PrintBanner(run, "Test Step Name: " + host.TestName(), '=');

  // 2.-4. Question and input box.
  if (host.ChkMeas(kQuestionBox)) {
    query = true;
    const std::string text =
        BuildQueryText(run, kQuestionTextField, "Question", kQuestionAttributesField);
    WriteCommand(run, "AUTotest:QUESTION ", text);
    // Only the question box gets a fail action; the input box is written without one.
    WriteFailAction(run, false);
    PrintLine(run, "    General Indication: ", text);
  }
  if (host.ChkMeas(kInputBox)) {
    query = true;
    const std::string text = BuildQueryText(run, kInputTextField, "Input", kInputAttributesField);
    WriteCommand(run, "AUTotest:INPUT ", text);
    PrintLine(run, "    Input Box: ", text);
  }
  if (query) WriteStepInfo(run);

  // 5. RF level.
  if (SettingChanged(run, kSettingMemory, kRfLevel)) {
    const std::string& level = host.TxtSetting(kRfLevel);
    WriteCommand(run, "SOURce:RFGen:POWer ", level);
    PrintLine(run, "    RF Power: ", level, " dBm");
    run.last_rf_level = level;
  } else if (run.last_rf_level.empty()) {
    ReportCompileError(run, "No RF-Level in first Test Step");
  }

  // 6.-7. Cursors; connection set-up or handover.
  run.channel_cursor = 1;
  run.power_level_cursor = 1;
  run.channel_setup_pending = 0;
  bool any_connect = false;
  for (int i = 0; i < kCallCount; ++i) any_connect = any_connect || host.ChkCall(i);
  // Any checked call option sets up a connection; without one, an open connection gets a handover
  // step instead.
  if (any_connect) {
    SelectBcchBand(run);
    SetUpConnection(run);
  } else if (run.connection_open != OpenConnection::kNone) {
    CompileHandoverStep(run);
  }

  // 8. Location update.
  StepConnect connect_kind = StepConnect::kNoConnect;
  if (host.ChkCall(kLocationUpdate)) {
    connect_kind = StepConnect::kLocationUpdate;
    // If a connection is open, the error replaces the command, but connect_kind still becomes
    // kLocationUpdate.
    if (run.connection_open != OpenConnection::kNone) {
      ReportCompileError(run, "Location Update only when not connected");
    } else {
      WriteCommand(run, "CALL:LOCupdate");
      WriteFailAction(run, true);
      PrintBanner(run, "LOCATION UPDATE", '-');
    }
  }

  // 9.-10. Connect option and sequencing checks.
  if (!CompileConnectOption(run, connect_kind)) return;
  if (!CheckSequence(run, connect_kind, query)) return;

  // 11. Signalling query, once per group and after every call from the mobile.
  if (connect_kind != StepConnect::kLocationUpdate) {
    // Location Update steps neither write the query nor mark it as written.
    if (!run.signalling_queried) WriteSignallingQuery(run);
    run.signalling_queried = true;
  }

  // 12.-14. Measurements on every channel and power level; release.
  CompileMeasurements(run, true);
  // Measurements run for every step; handover loops are skipped after a Location Update, and the
  // release comes last so that it follows every measurement.
  if (connect_kind != StepConnect::kLocationUpdate) CompileHandoverLoops(run);
  CompileRelease(run);
}

}  // namespace t7366
