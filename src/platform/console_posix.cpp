/*
 * Implements the console interface on POSIX. Arguments are copied as given and the standard
 * streams are left as they are. InterruptWatch installs a SIGINT handler that sets a file-level
 * flag, saving the previous action so that its destructor can restore it.
 */
#include <signal.h>
#include <unistd.h>

#include "platform/console.h"

namespace t7366 {
namespace {

volatile sig_atomic_t g_interrupted = 0;
struct sigaction g_previous {};

extern "C" void OnInterrupt(int) {
  g_interrupted = 1;
  // The next Ctrl-C ends the program.
  ::signal(SIGINT, SIG_DFL);
}

}  // namespace

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

void PrepareStandardStreams() {}

bool IsTerminal(std::FILE* stream) {
  return ::isatty(::fileno(stream)) != 0;
}

InterruptWatch::InterruptWatch() {
  g_interrupted = 0;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  if (::sigaction(SIGINT, nullptr, &g_previous) != 0) return;
  // An ignored SIGINT keeps being ignored, and the destructor puts back that same saved action.
  if (g_previous.sa_handler == SIG_IGN) return;
  ::sigaction(SIGINT, &action, nullptr);
}

InterruptWatch::~InterruptWatch() {
  ::sigaction(SIGINT, &g_previous, nullptr);
}

bool InterruptWatch::Requested() const {
  return g_interrupted != 0;
}

}  // namespace t7366
