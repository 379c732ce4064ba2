// The command line and the console of a command-line program, behind one
// interface: console_posix.cpp for Linux, console_win32.cpp for Windows,
// chosen by the build.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace t7366 {

// The program's arguments after its name, as UTF-8 text (on Windows taken
// from the wide command line, so that any file name arrives whole).
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Sets the standard streams up to pass bytes unchanged: no line-end
// translation of a script written to standard output, and UTF-8 text on a
// console. Called once at start.
void PrepareStandardStreams();

// Whether the stream is an interactive terminal (a console window on
// Windows, not a file, pipe or the null device).
bool IsTerminal(std::FILE* stream);

// Watches for Ctrl-C while it exists: the first one is noted for the
// program to stop cleanly, the next one ends the program as usual. A
// program started with Ctrl-C ignored (a background job) keeps ignoring
// it. One watch at a time.
class InterruptWatch {
 public:
  InterruptWatch();
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

  bool Requested() const;
};

}  // namespace t7366
