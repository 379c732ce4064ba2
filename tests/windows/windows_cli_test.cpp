// tarnvik-compile.exe of the Windows cross build, run under Wine beside the
// Linux build of this tree: the same bytes for the same test sets, names
// with letters beyond ASCII, and a download through Wine's COM ports to the
// simulated tester (dosdevices/comN linked to one end of its line).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/run_tool.h"
#include "download/sim_tester_process.h"

namespace t7366 {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using test::SimTester;

using test::Slurp;
using ToolRun = test::RunResult;

// A program started in `folder` with extra environment variables, its
// output kept in files beside the folder.
class Program {
 public:
  Program(const std::vector<std::string>& argv, const fs::path& folder,
          const std::map<std::string, std::string>& environment = {})
      : out_(folder.string() + ".stdout"), err_(folder.string() + ".stderr") {
    std::vector<std::string> text = argv;
    std::vector<char*> args;
    for (std::string& arg : text) args.push_back(arg.data());
    args.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      if (::chdir(folder.c_str()) != 0) ::_exit(126);
      for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
      const int out = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      const int err = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      ::dup2(out, 1);
      ::dup2(err, 2);
      ::execv(args[0], args.data());
      ::_exit(127);
    }
  }
  ToolRun Finish() {
    int raw = 0;
    ::waitpid(pid_, &raw, 0);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out_), Slurp(err_)};
  }
  std::string ErrorSoFar() const { return Slurp(err_); }
  // The process among the program's children whose command line holds
  // `text`; 0 when there is none.
  pid_t Child(const std::string& text) const {
    for (const auto& entry : fs::directory_iterator("/proc")) {
      const std::string name = entry.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      // "PID (COMMAND) STATE PPID ...": the parent follows the last ')'.
      const std::string stat = Slurp(entry.path() / "stat");
      const std::size_t end = stat.rfind(')');
      if (end == std::string::npos) continue;
      std::istringstream rest(stat.substr(end + 1));
      std::string state;
      pid_t parent = 0;
      rest >> state >> parent;
      if (parent == pid_ && Slurp(entry.path() / "cmdline").find(text) != std::string::npos) {
        return static_cast<pid_t>(std::stol(name));
      }
    }
    return 0;
  }

 private:
  std::string out_;
  std::string err_;
  pid_t pid_ = -1;
};

ToolRun Linux(const std::vector<std::string>& args, const fs::path& folder) {
  std::vector<std::string> argv = {TARNVIK_COMPILE_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  return Program(argv, folder).Finish();
}

std::vector<std::string> WindowsArgv(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {WINE_RUN, TARNVIK_COMPILE_EXE};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

ToolRun Windows(const std::vector<std::string>& args, const fs::path& folder,
                const std::map<std::string, std::string>& environment = {}) {
  return Program(WindowsArgv(args), folder, environment).Finish();
}

class WindowsCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("t7366-windows-cli-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "linux");
    fs::create_directories(dir_ / "windows");
  }
  void TearDown() override {
    for (const fs::path& link : com_links_) fs::remove(link);
    fs::remove_all(dir_);
  }

  // Wine's COMn leads to `device` (a Wine prefix maps COM ports by links).
  void LinkComPort(int number, const std::string& device) {
    // The prefix is made by the first program run in it.
    ASSERT_EQ(0, Windows({"--version"}, dir_).status);
    const fs::path link = fs::path(WINE_PREFIX) / "dosdevices" / ("com" + std::to_string(number));
    fs::remove(link);
    fs::create_symlink(device, link);
    com_links_.push_back(link);
  }

  fs::path dir_;
  std::vector<fs::path> com_links_;
};

// Every golden case and every example: the script (encoded and plain), the
// listing, the script on standard output and the summary of --check are the
// same bytes, with the same messages and exit status.
TEST_F(WindowsCliTest, TheExeWritesTheSameBytesAsTheLinuxBuild) {
  std::vector<fs::path> inputs;
  for (const char* folder : {GOLDEN_DIR, EXAMPLES_DIR}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().extension() == ".CFG") inputs.push_back(entry.path());
    }
  }
  ASSERT_GT(inputs.size(), 10u);
  const std::vector<std::vector<std::string>> modes = {
      {}, {"--plain"}, {"--listing"}, {"--plain", "-o", "-"}, {"--check"}};
  for (const fs::path& input : inputs) {
    const std::string name = input.filename().string();
    SCOPED_TRACE(name);
    for (const char* side : {"linux", "windows"}) {
      fs::copy_file(input, dir_ / side / name, fs::copy_options::overwrite_existing);
    }
    for (const std::vector<std::string>& mode : modes) {
      std::vector<std::string> args = mode;
      args.push_back(name);
      const ToolRun linux_run = Linux(args, dir_ / "linux");
      const ToolRun windows_run = Windows(args, dir_ / "windows");
      const std::string what = mode.empty() ? "(encoded)" : mode.front();
      EXPECT_EQ(linux_run.status, windows_run.status) << what << "\n" << windows_run.err;
      EXPECT_EQ(linux_run.out, windows_run.out) << what;
      EXPECT_EQ(linux_run.err, windows_run.err) << what;
      for (const char* kind : {".DLD", ".TXT"}) {
        const fs::path output = fs::path(name).replace_extension(kind);
        EXPECT_EQ(fs::exists(dir_ / "linux" / output), fs::exists(dir_ / "windows" / output));
        EXPECT_EQ(Slurp(dir_ / "linux" / output), Slurp(dir_ / "windows" / output))
            << what << " " << output;
      }
    }
  }
}

// File names arrive whole from the wide command line and reach the files
// they name: a folder and a test set named with letters beyond ASCII.
TEST_F(WindowsCliTest, NamesBeyondAsciiAreLoadedAndWritten) {
  const std::string folder = "Prüfplätze";
  const std::string name = "Prüfung Straße ä.CFG";
  const std::string input = folder + "/" + name;
  for (const char* side : {"linux", "windows"}) {
    fs::create_directories(dir_ / side / folder);
    fs::copy_file(fs::path(EXAMPLES_DIR) / "CABLE_AIR.CFG", dir_ / side / input);
  }
  const std::vector<std::vector<std::string>> runs = {
      {"--check", input},
      {input},
      {"--listing", "-o", folder + "/Übersicht ß.TXT", input},
      {"--check", folder + "/Fehlt ö.CFG"},
  };
  for (const std::vector<std::string>& args : runs) {
    SCOPED_TRACE(args.front());
    const ToolRun linux_run = Linux(args, dir_ / "linux");
    const ToolRun windows_run = Windows(args, dir_ / "windows");
    EXPECT_EQ(linux_run.status, windows_run.status) << windows_run.err;
    EXPECT_EQ(linux_run.out, windows_run.out);
    EXPECT_EQ(linux_run.err, windows_run.err);
  }
  EXPECT_NE("", Slurp(dir_ / "windows" / folder / "Prüfung Straße ä.DLD"));
  EXPECT_EQ(Slurp(dir_ / "linux" / folder / "Prüfung Straße ä.DLD"),
            Slurp(dir_ / "windows" / folder / "Prüfung Straße ä.DLD"));
  EXPECT_EQ(Slurp(dir_ / "linux" / folder / "Übersicht ß.TXT"),
            Slurp(dir_ / "windows" / folder / "Übersicht ß.TXT"));
}

class WindowsDownloadTest : public WindowsCliTest {
 protected:
  void SetUp() override {
    WindowsCliTest::SetUp();
    fs::copy_file(fs::path(EXAMPLES_DIR) / "CABLE_AIR.CFG", dir_ / "windows" / "CABLE_AIR.CFG");
  }
  std::string Script() const { return Slurp(dir_ / "windows" / "CABLE_AIR.DLD"); }
  // A test set whose script is larger than the line's buffers (~250 KB).
  std::string BigTestSet() {
    const std::string bytes = Slurp(dir_ / "windows" / "CABLE_AIR.CFG");
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < bytes.size();) {
      const std::size_t end = bytes.find("\r\n", start);
      lines.push_back(bytes.substr(start, end + 2 - start));
      start = end + 2;
    }
    // The header line, then the CABLE group (its header and three steps)
    // two hundred times.
    std::string big = lines[0];
    for (int i = 0; i < 200; ++i) big += lines[1] + lines[2] + lines[3] + lines[4];
    std::ofstream(dir_ / "windows" / "BIG.CFG", std::ios::binary) << big;
    return "BIG.CFG";
  }
};

TEST_F(WindowsDownloadTest, TheScriptReachesTheTesterByteForByte) {
  SimTester tester;
  ASSERT_TRUE(tester.ready());
  LinkComPort(5, tester.port());
  const ToolRun run = Windows({"--download", "COM5", "CABLE_AIR.CFG"}, dir_ / "windows");
  EXPECT_EQ(0, run.status) << run.err;
  const std::string script = Script();
  ASSERT_FALSE(script.empty());
  EXPECT_EQ(script, tester.WaitForReceived(script.size(), milliseconds(5000)));
  const std::string size = std::to_string(script.size());
  EXPECT_TRUE(run.err.starts_with("tarnvik-compile: sending CABLE_AIR.DLD, " + size +
                                  " bytes, to COM5 at 19200 baud 8N1, no flow control\n"))
      << run.err;
  EXPECT_TRUE(run.err.ends_with("tarnvik-compile: The script was sent to COM5: " + size +
                                " bytes at 19200 baud.\n"))
      << run.err;
}

// The current folder is found whatever its name, and its settings file
// gives the baud rate, as the editor would start with it.
TEST_F(WindowsDownloadTest, TheBaudRateComesFromTheSettingsFileInTheCurrentFolder) {
  SimTester tester;
  ASSERT_TRUE(tester.ready());
  LinkComPort(11, tester.port());
  const fs::path folder = dir_ / "windows" / "Messplatz ä";
  fs::create_directories(folder);
  fs::copy_file(dir_ / "windows" / "CABLE_AIR.CFG", folder / "CABLE_AIR.CFG");
  // Baud digit 3: 4800.
  std::ofstream(folder / "ZA7V50.INI", std::ios::binary)
      << "\"TARNVIK 7x50 GSM Tester File131126202: settings\"\r\n";
  const ToolRun run = Windows({"--download", "COM11", "CABLE_AIR.CFG"}, folder);
  EXPECT_EQ(0, run.status) << run.err;
  EXPECT_NE(std::string::npos,
            run.err.find(" bytes, to COM11 at 4800 baud 8N1, no flow control (the baud rate of "
                         "ZA7V50.INI)\n"))
      << run.err;
  const std::string script = Slurp(folder / "CABLE_AIR.DLD");
  EXPECT_EQ(script, tester.WaitForReceived(script.size(), milliseconds(5000)));
}

// COM1..COM4 lead where the environment or the editor's Port Devices say
// (the registry, where the editor keeps them on Windows); other port names,
// such as COM12, are opened as they are given.
TEST_F(WindowsDownloadTest, PortNamesAreResolvedAsOnLinux) {
  SimTester tester;
  ASSERT_TRUE(tester.ready());
  LinkComPort(6, tester.port());
  LinkComPort(12, tester.port());
  const std::string key =
      "HKCU\\Software\\Tarnvik\\Tarnvik 7366 Utility Software\\SerialPorts\\COM2";
  ASSERT_EQ(0, Program({WINE_RUN, "reg", "add", key, "/v", "Device", "/d", "COM6", "/f"}, dir_)
                   .Finish()
                   .status);
  ASSERT_EQ(
      0, Program({WINE_RUN, "reg", "add", key, "/v", "FlowControl", "/d", "hardware", "/f"}, dir_)
             .Finish()
             .status);
  struct Case {
    std::string port;
    std::map<std::string, std::string> environment;
    std::string says;  // the first line
    std::string to;
  };
  const Case cases[] = {
      {"COM2",
       {},
       "COM2 is COM6 (chosen under Port Devices)",
       "COM2 (COM6) at 19200 baud 8N1, hardware flow control (RTS/CTS)"},
      {"COM3",
       {{"T7366_COM3", "COM6"}},
       "COM3 is COM6 (from the environment variable T7366_COM3)",
       "COM3 (COM6) at 19200 baud 8N1, no flow control"},
      {"COM12", {}, "sending CABLE_AIR.DLD, ", "COM12 at 19200 baud 8N1, no flow control"},
  };
  std::size_t received = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    const ToolRun run =
        Windows({"--download", c.port, "CABLE_AIR.CFG"}, dir_ / "windows", c.environment);
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_TRUE(run.err.starts_with("tarnvik-compile: " + c.says)) << run.err;
    EXPECT_NE(std::string::npos, run.err.find(" bytes, to " + c.to + "\n")) << run.err;
    received += Script().size();
    EXPECT_EQ(received, tester.WaitForReceived(received, milliseconds(5000)).size());
  }
  (void)Program({WINE_RUN, "reg", "delete", key, "/f"}, dir_).Finish();
}

TEST_F(WindowsDownloadTest, AMissingPortIsStatus2) {
  const ToolRun missing = Windows({"--download", "COM9", "CABLE_AIR.CFG"}, dir_ / "windows");
  EXPECT_EQ(2, missing.status);
  EXPECT_EQ(
      "tarnvik-compile: The serial port COM9 was not found. Check that the cable or USB adapter "
      "is plugged in.\n",
      missing.err);
  const ToolRun unmapped =
      Windows({"--download", "COM4", "CABLE_AIR.CFG"}, dir_ / "windows", {{"T7366_COM4", "COM8"}});
  EXPECT_EQ(2, unmapped.status);
  EXPECT_TRUE(unmapped.err.ends_with(
      "tarnvik-compile: The serial port COM4 (COM8) was not found. Check that the cable or USB "
      "adapter is plugged in and that COM4 is the right port.\n"))
      << unmapped.err;
}

TEST_F(WindowsDownloadTest, AFailedOrCancelledTransferIsStatus4) {
  const std::string big = BigTestSet();
  struct Case {
    const char* what;
    std::vector<std::string> tester;
    std::vector<std::string> options;
    bool interrupt;
    std::string says;
  };
  const Case cases[] = {
      {"the tester stops reading",
       {"--stop-after", "1000"},
       {"--timeout", "1"},
       false,
       "The tester is not accepting data on COM7: nothing was sent for 1 second. The download "
       "stopped after "},
      {"the tester vanishes",
       {"--unplug-after", "5000"},
       {},
       false,
       "The connection to COM7 was lost during the download (the device was removed) after "},
      {"Ctrl-C", {"--baud", "19200"}, {}, true, "The download to COM7 was cancelled after "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimTester tester(c.tester);
    ASSERT_TRUE(tester.ready());
    LinkComPort(7, tester.port());
    std::vector<std::string> args = {"--download", "COM7"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(big);
    Program program(WindowsArgv(args), dir_ / "windows");
    if (c.interrupt) {
      // Once the transfer is under way (the tester has a few writes'
      // worth): Wine turns the signal into the console's Ctrl-C event. To
      // the Windows program alone: the harness's filter of Wine's remarks
      // must stay.
      tester.WaitForReceived(8192, milliseconds(20000));
      const pid_t windows_program = program.Child("tarnvik-compile.exe");
      ASSERT_NE(0, windows_program);
      ::kill(windows_program, SIGINT);
    }
    const ToolRun run = program.Finish();
    EXPECT_EQ(4, run.status) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("tarnvik-compile: " + c.says)) << run.err;
    EXPECT_TRUE(run.err.ends_with(" of 248020 bytes. The tester now holds an incomplete script.\n"))
        << run.err;
  }
}

}  // namespace
}  // namespace t7366
