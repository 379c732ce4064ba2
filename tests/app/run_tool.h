// Runs tarnvik-compile as a person runs it, with its output and exit status.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace t7366::test {

struct RunResult {
  int status;
  std::string out;
  std::string err;
};

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the tool with `args`; `prefix` is shell text run before it in the
// same shell (a resource limit).
inline RunResult RunTool(const std::string& args, const std::string& prefix = "") {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("t7366-cli-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // A tool that waits on a pipe fails the test instead of holding it.
  const std::string command = prefix + "timeout 60 " + std::string(TARNVIK_COMPILE_PATH) + " " +
                              args + " >" + (dir / "out").string() + " 2>" + (dir / "err").string();
  const int raw = std::system(command.c_str());
  RunResult result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir / "out"), Slurp(dir / "err")};
  fs::remove_all(dir);
  return result;
}

}  // namespace t7366::test
