// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on
#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <cstdlib>

#include "platform/console.h"
#include "platform/win32_text.h"

namespace t7366 {
namespace {

std::atomic<bool> g_interrupted{false};
bool g_watching = false;
UINT g_console_output_page = 0;

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  // The first one is the program's to handle; the next one ends it.
  return g_interrupted.exchange(true) ? FALSE : TRUE;
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode);
}

void RestoreConsoleOutputPage() {
  if (g_console_output_page != 0) ::SetConsoleOutputCP(g_console_output_page);
}

}  // namespace

std::vector<std::string> CommandLineArguments(int, char**) {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(WideToUtf8(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

void PrepareStandardStreams() {
  // Bytes as they are: "\n" stays one byte, a script keeps its CR LF.
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
  // The program's messages are UTF-8; a console shows them so while the
  // program runs and gets its own code page back afterwards.
  if (IsConsole(::GetStdHandle(STD_OUTPUT_HANDLE)) || IsConsole(::GetStdHandle(STD_ERROR_HANDLE))) {
    g_console_output_page = ::GetConsoleOutputCP();
    if (g_console_output_page != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) {
      std::atexit(RestoreConsoleOutputPage);
    } else {
      g_console_output_page = 0;
    }
  }
}

bool IsTerminal(std::FILE* stream) {
  const intptr_t handle = ::_get_osfhandle(::_fileno(stream));
  return handle != -1 && IsConsole(reinterpret_cast<HANDLE>(handle));
}

InterruptWatch::InterruptWatch() {
  g_interrupted = false;
  g_watching = ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE) != 0;
}

InterruptWatch::~InterruptWatch() {
  if (g_watching) ::SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
  g_watching = false;
}

bool InterruptWatch::Requested() const {
  return g_interrupted;
}

}  // namespace t7366
