// tarnvik-compile --download against the simulated tester, and --decode.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/cli_options.h"
#include "app/run_tool.h"
#include "download/qt/port_settings_store.h"
#include "download/sim_tester_process.h"

namespace t7366 {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using test::SimTester;
using test::Slurp;
using ToolRun = test::RunResult;

// tarnvik-compile in a folder of its own, with extra environment variables.
class CliDownloadTest : public ::testing::Test {
 protected:
  // Each test gets a folder named by process id and test name, so neither two tests nor two
  // concurrent runs share outputs. Removing it first also clears whatever an aborted earlier run
  // left under the same name.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("t7366-cli-download-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The user's stored port choices live here, not in the real home.
    environment_ = {{"XDG_CONFIG_HOME", (dir_ / "config").string()}};
    // The example is copied into the test folder so that the compiled CABLE_AIR.DLD lands in dir_,
    // where the tests read it back.
    example_ = (dir_ / "CABLE_AIR.CFG").string();
    fs::copy_file(std::string(EXAMPLES_DIR) + "/CABLE_AIR.CFG", example_);
  }
  // Removes the folder together with every output the runs wrote into it.
  void TearDown() override { fs::remove_all(dir_); }

  // Forks and execs the tool, with any prefix words placed before it as the command, and returns
  // the child's pid without waiting. This lets a test act on the running tool, such as sending it
  // SIGINT, before it calls Finish.
  pid_t Start(const std::vector<std::string>& args, const std::vector<std::string>& prefix = {}) {
    std::vector<std::string> text = prefix;
    text.push_back(TARNVIK_COMPILE_PATH);
    text.insert(text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of text, so text must stay alive until execvp; it does, since
    // the child execs inside this call.
    for (std::string& arg : text) argv.push_back(arg.data());
    // execvp requires the argument array to end with a null pointer.
    argv.push_back(nullptr);
    const std::string out = (dir_ / "stdout").string();
    const std::string err = (dir_ / "stderr").string();
    // No output of an earlier run may be taken for this one's.
    fs::remove(out);
    fs::remove(err);
    // Everything up to execvp runs in the child only; the parent just returns the pid.
    const pid_t pid = ::fork();
    if (pid == 0) {
      // 126 and 127 mark a failed chdir or exec, and differ from the statuses 0 to 4 the tests
      // expect from the tool, so a broken setup never passes for a tool result.
      if (::chdir(dir_.c_str()) != 0) ::_exit(126);
      // Ctrl-C as at a terminal, even when the tests run as a background job.
      ::signal(SIGINT, SIG_DFL);
      // The third argument 1 overwrites a variable the test process already has, so the test's
      // value always wins.
      for (const auto& [name, value] : environment_) ::setenv(name.c_str(), value.c_str(), 1);
      // Files are created or truncated, then placed on descriptors 1 and 2, so the parent reads
      // the child's whole output from dir_ after it ends.
      const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      ::dup2(out_fd, 1);
      ::dup2(err_fd, 2);
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
    return pid;
  }
  // Waits for the child and returns its exit code, or -1 if it did not exit normally. A tool
  // killed by SIGINT therefore gets -1, and fails a test that expects status 4.
  ToolRun Finish(pid_t pid) {
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir_ / "stdout"), Slurp(dir_ / "stderr")};
  }
  // Runs the tool to completion: Start followed at once by Finish.
  ToolRun Tool(const std::vector<std::string>& args, const std::vector<std::string>& prefix = {}) {
    return Finish(Start(args, prefix));
  }
  // A test set whose script is larger than the line's buffers (~250 KB).
  std::string BigTestSet() {
    const std::string bytes = Slurp(example_);
    std::vector<std::string> lines;
    // Each piece runs up to and including its CRLF, so joining pieces rebuilds their bytes
    // exactly; the example must end every line with CRLF.
    for (std::size_t start = 0; start < bytes.size();) {
      const std::size_t end = bytes.find("\r\n", start);
      lines.push_back(bytes.substr(start, end + 2 - start));
      start = end + 2;
    }
    // The header line, then the CABLE group (its header and three steps)
    // two hundred times.
    std::string big = lines[0];
    // Indexes 1 to 4 take the example's first group and its steps. The result is the script whose
    // size, 248020 bytes, AFailedOrCancelledTransferIsStatus4 expects in its final message.
    for (int i = 0; i < 200; ++i) big += lines[1] + lines[2] + lines[3] + lines[4];
    const std::string path = (dir_ / "BIG.CFG").string();
    // Binary mode keeps the CRLF pairs exactly as copied.
    std::ofstream(path, std::ios::binary) << big;
    return path;
  }

  // The per-test folder, which is also the child's working folder, so relative names in arguments
  // resolve inside it.
  fs::path dir_;
  // Name and value pairs set in every child; tests add an entry before a run and remove it after.
  std::vector<std::pair<std::string, std::string>> environment_;
  std::string example_;
};

// The tool compiles the example to CABLE_AIR.DLD beside it, then sends that file. The test checks
// that the tester got those exact bytes and reads the progress and summary lines. The 10% line
// uses integer division: a 1234-byte script would show "10% (123 of 1234 bytes)".
TEST_F(CliDownloadTest, TheWholeScriptIsSentAndDrained) {
  SimTester tester;
  ASSERT_TRUE(tester.ready());
  const ToolRun run = Tool({"--download", tester.port(), example_});
  EXPECT_EQ(0, run.status) << run.err;
  const std::string script = Slurp(dir_ / "CABLE_AIR.DLD");
  ASSERT_FALSE(script.empty());
  EXPECT_EQ(script, tester.WaitForReceived(script.size(), milliseconds(5000)));
  const std::string size = std::to_string(script.size());
  // With a device path rather than a COM name, the sending line must be the very first line of
  // stderr, with no line before it saying how a port was chosen.
  EXPECT_TRUE(run.err.starts_with(
      "tarnvik-compile: sending " + (dir_ / "CABLE_AIR.DLD").string() + ", " + size +
      " bytes, to " + tester.port() + " at 19200 baud 8N1, no flow control\n" +
      "tarnvik-compile: 10% (" + std::to_string(script.size() / 10) + " of " + size + " bytes)\n"))
      << run.err;
  EXPECT_NE(std::string::npos,
            run.err.find("tarnvik-compile: 100% (" + size + " of " + size + " bytes)\n"));
  EXPECT_TRUE(run.err.ends_with("tarnvik-compile: The script was sent to " + tester.port() + ": " +
                                size + " bytes at 19200 baud.\n"))
      << run.err;
}

// COM1..COM4 name their device: the environment first, then the device
// stored for that COM number, then the platform's default.
// A device given relative to the current folder is the one opened, never a
// device of that name under /dev.
TEST_F(CliDownloadTest, ARelativeDevicePathIsTheFileOpened) {
  SimTester tester;
  ASSERT_TRUE(tester.ready());
  fs::create_directories(dir_ / "ports");
  fs::create_symlink(tester.port(), dir_ / "ports" / "ttyA");
  const ToolRun run = Tool({"--download", "ports/ttyA", example_});
  EXPECT_EQ(0, run.status) << run.err;
  const std::string script = Slurp(dir_ / "CABLE_AIR.DLD");
  EXPECT_EQ(script, tester.WaitForReceived(script.size(), milliseconds(5000)));
  // The second run passes a bare name, which has no slash. It succeeds only if ttyA is opened in
  // the current folder, where this link leads to the tester.
  fs::create_symlink(tester.port(), dir_ / "ttyA");
  const ToolRun bare = Tool({"--download", "ttyA", example_});
  EXPECT_EQ(0, bare.status) << bare.err;
}

TEST_F(CliDownloadTest, AComNumberIsResolvedAndNamedWithItsDevice) {
  SimTester tester;
  ASSERT_TRUE(tester.ready());
  // The store is written under the config folder that SetUp points XDG_CONFIG_HOME at, so the
  // child tool reads these COM2 choices and not the user's real ones.
  PortSettingsStore store(QString::fromStdString(
      (dir_ / "config" / "Tarnvik" / "Tarnvik 7366 Utility Software.conf").string()));
  store.SetStoredDevice(2, tester.port());
  store.SetStoredFlowControl(2, FlowControl::kHardware);
  // The settings must be on disk before the tool starts; otherwise the child would see no stored
  // device for COM2.
  ASSERT_TRUE(store.Sync());

  struct Case {
    std::string com;
    std::string environment;
    std::string says;
    std::string settings;
  };
  // COM2 takes both its device and its hardware flow control from the store. COM3 takes its device
  // from T7366_COM3 and gets the default of no flow control.
  const Case cases[] = {
      {"COM2", "", "COM2 is " + tester.port() + " (chosen under Port Devices)",
       "19200 baud 8N1, hardware flow control (RTS/CTS)"},
      {"COM3", tester.port(),
       "COM3 is " + tester.port() + " (from the environment variable T7366_COM3)",
       "19200 baud 8N1, no flow control"},
  };
  std::size_t received = 0;
  for (const Case& c : cases) {
    // The variable exists only for this run and is removed right after, so it cannot leak into the
    // next case.
    environment_.emplace_back("T7366_" + c.com, c.environment);
    const ToolRun run = Tool({"--download", c.com, example_});
    environment_.pop_back();
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_TRUE(run.err.starts_with("tarnvik-compile: " + c.says + "\n")) << run.err;
    EXPECT_NE(std::string::npos,
              run.err.find("to " + c.com + " (" + tester.port() + ") at " + c.settings))
        << run.err;
    EXPECT_NE(std::string::npos,
              run.err.find("The script was sent to " + c.com + " (" + tester.port() + ")"));
    // Both cases send to the same tester, so the expected count keeps adding up. For a script of N
    // bytes, the second case waits for 2N received bytes in total.
    received += fs::file_size(dir_ / "CABLE_AIR.DLD");
    EXPECT_EQ(received, tester.WaitForReceived(received, milliseconds(5000)).size());
  }
}

TEST_F(CliDownloadTest, TheBaudRateComesFromTheSettingsFileInTheCurrentFolder) {
  SimTester tester;
  ASSERT_TRUE(tester.ready());
  // Baud digit 3: 4800.
  std::ofstream(dir_ / "ZA7V50.INI", std::ios::binary)
      << "\"TARNVIK 7x50 GSM Tester File131126202: settings\"\r\n";
  const ToolRun from_settings = Tool({"--download", tester.port(), example_});
  EXPECT_EQ(0, from_settings.status) << from_settings.err;
  EXPECT_NE(
      std::string::npos,
      from_settings.err.find("at 4800 baud 8N1, no flow control (the baud rate of ZA7V50.INI)\n"))
      << from_settings.err;
  const ToolRun given = Tool({"--download", tester.port(), "--baud", "38400", example_});
  EXPECT_EQ(0, given.status);
  // The trailing "\n" right after "no flow control" checks that the note about ZA7V50.INI is gone
  // when --baud is given.
  EXPECT_NE(std::string::npos, given.err.find("at 38400 baud 8N1, no flow control\n")) << given.err;
}

TEST_F(CliDownloadTest, CompileErrorsSendNothingUnlessAskedTo) {
  SimTester tester;
  ASSERT_TRUE(tester.ready());
  const std::string input = (dir_ / "ERR.CFG").string();
  // The third line is a step the compiler rejects, so compiling gives status 1 while still
  // producing ERR.DLD.
  std::ofstream(input, std::ios::binary) << "\"TARNVIK 7x50 GSM Tester File111126201: Err\"\r\n"
                                            "\"C\"\r\n"
                                            "\"Release\xB7"
                                            "00011\x95-60.0\xB7\xB7"
                                            "5\xB7 0 \xB7 5 \xB7\xB7\xB7\xB7\xB7\x95\"\r\n";
  const ToolRun refused = Tool({"--download", tester.port(), input});
  EXPECT_EQ(1, refused.status);
  EXPECT_TRUE(refused.err.ends_with("tarnvik-compile: " + (dir_ / "ERR.DLD").string() +
                                    " was not sent to the tester because of the compile errors "
                                    "(--download-with-errors sends it anyway)\n"))
      << refused.err;
  // Nothing may reach the tester within 300 ms when errors block the send.
  EXPECT_EQ("", tester.WaitForReceived(1, milliseconds(300)));

  const ToolRun sent = Tool({"--download", tester.port(), "--download-with-errors", input});
  // The script is sent, but the status still reports the compile errors.
  EXPECT_EQ(1, sent.status) << sent.err;
  const std::string script = Slurp(dir_ / "ERR.DLD");
  EXPECT_EQ(script, tester.WaitForReceived(script.size(), milliseconds(5000)));
}

TEST_F(CliDownloadTest, APortThatCannotBeOpenedIsStatus2WithItsMessage) {
  const std::string missing = (dir_ / "ttyUSB9").string();
  const ToolRun run = Tool({"--download", missing, example_});
  EXPECT_EQ(2, run.status);
  // The whole of stderr is this one line, so no sending or progress line comes before the open
  // fails.
  EXPECT_EQ("tarnvik-compile: The serial port " + missing +
                " was not found. Check that the cable or USB adapter is plugged in.\n",
            run.err);

  // A device the user may not open. Root may open anything, so the program
  // runs as nobody then.
  SimTester tester;
  ASSERT_TRUE(tester.ready());
  std::vector<std::string> prefix;
  // As root, setpriv runs the tool as uid and gid 65534 with no supplementary groups. The folder
  // is opened to all users so that this user can chdir into it. As a normal user, the device
  // behind the port, which may be reached through a link, loses all permissions instead.
  if (::geteuid() == 0) {
    prefix = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    fs::permissions(dir_, fs::perms::all);
  } else {
    ASSERT_EQ(0, ::chmod(fs::canonical(tester.port()).c_str(), 0));
  }
  // "-o -" puts the script on stdout instead of into a file.
  const ToolRun denied = Tool({"--download", tester.port(), "-o", "-", example_}, prefix);
  EXPECT_EQ(2, denied.status) << denied.err;
  EXPECT_NE(
      std::string::npos,
      denied.err.find("tarnvik-compile: Permission denied for the serial port " + tester.port() +
                      ". Add your user to the dialout group (sudo usermod -aG dialout "
                      "$USER) and log in again.\n"))
      << denied.err;
  // The denied open must leave the tester with no bytes at all.
  EXPECT_EQ("", tester.Received());
}

// Each case makes the transfer of the large test set stop in a different way. Every case must end
// with status 4, its own cause in the message, and a final line giving the full 248020-byte size.
TEST_F(CliDownloadTest, AFailedOrCancelledTransferIsStatus4) {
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
       {"--timeout", "0.5"},
       false,
       ": nothing was sent for 0.5 seconds. The download stopped after "},
      {"the tester vanishes",
       {"--unplug-after", "5000"},
       {},
       false,
       " was lost during the download (the device was removed) after "},
      {"Ctrl-C", {"--baud", "4800"}, {}, true, " was cancelled after "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh tester per case, started with that case's options, so no bytes or failure mode carry
    // over between cases.
    SimTester tester(c.tester);
    ASSERT_TRUE(tester.ready());
    std::vector<std::string> args = {"--download", tester.port()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(big);
    const pid_t pid = Start(args);
    // Polls stderr every 10 ms for the 10% progress line, up to 10 seconds. It then sends SIGINT
    // in either case, so a slow start fails the expectations rather than hanging the test.
    if (c.interrupt) {
      // Once the transfer is under way.
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (Slurp(dir_ / "stderr").find("10%") == std::string::npos &&
             std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(milliseconds(10));
      }
      ::kill(pid, SIGINT);
    }
    const ToolRun run = Finish(pid);
    EXPECT_EQ(4, run.status) << run.err;
    EXPECT_NE(std::string::npos, run.err.find(c.says)) << run.err;
    EXPECT_TRUE(run.err.ends_with(" of 248020 bytes. The tester now holds an incomplete script.\n"))
        << run.err;
  }
}

// First compiles the example to its rotated CABLE_AIR.DLD, then gets the same script in plain form
// on stdout. Decoding the rotated file must reproduce the plain form exactly and print nothing on
// stderr.
TEST_F(CliDownloadTest, DecodePrintsThePlainScript) {
  ASSERT_EQ(0, Tool({example_}).status);
  const ToolRun plain = Tool({"--plain", "-o", "-", example_});
  ASSERT_EQ(0, plain.status);
  const ToolRun decoded = Tool({"--decode", (dir_ / "CABLE_AIR.DLD").string()});
  EXPECT_EQ(0, decoded.status) << decoded.err;
  EXPECT_EQ(plain.out, decoded.out);
  EXPECT_EQ("", decoded.err);

  std::ofstream(dir_ / "PLAIN.DLD", std::ios::binary) << plain.out;
  // Decoding a script that is already plain passes it through unchanged and only adds a notice.
  const ToolRun again = Tool({"--decode", (dir_ / "PLAIN.DLD").string()});
  EXPECT_EQ(0, again.status);
  EXPECT_EQ(plain.out, again.out);
  EXPECT_EQ("tarnvik-compile: " + (dir_ / "PLAIN.DLD").string() + " is a plain script already\n",
            again.err);

  std::ofstream(dir_ / "JUNK.DLD", std::ios::binary) << "\x01\x02 not a script";
  const ToolRun junk = Tool({"--decode", (dir_ / "JUNK.DLD").string()});
  // Input that is not a script is status 2, with nothing written to stdout.
  EXPECT_EQ(2, junk.status);
  EXPECT_EQ("tarnvik-compile: " + (dir_ / "JUNK.DLD").string() +
                " is not a script file: it does not begin with the line \"A\"\n",
            junk.err);
  EXPECT_EQ("", junk.out);

  const ToolRun missing = Tool({"--decode", (dir_ / "NONE.DLD").string()});
  EXPECT_EQ(2, missing.status);
  EXPECT_EQ("tarnvik-compile: File " + (dir_ / "NONE.DLD").string() + " not found\n", missing.err);
}

// An empty error means the arguments are accepted, and options must be present exactly when the
// error is empty. --flow software is refused for the encoded script but accepted together with
// --plain. --baud checks the whole token, so "9600x" fails. --timeout refuses 0.09 and 1e-9 as
// being below 0.1.
TEST(CliDownloadOptionsTest, Parsing) {
  struct Case {
    std::vector<std::string> args;
    std::string error;  // empty: accepted
  };
  const Case cases[] = {
      {{"--download", "COM1", "--baud", "9600", "--flow", "hardware", "--timeout", "2.5", "x.CFG"},
       ""},
      {{"--download", "/dev/ttyUSB0", "--download-with-errors", "x.CFG"}, ""},
      {{"--download", "COM1", "--plain", "--flow", "software", "x.CFG"}, ""},
      {{"--decode", "x.DLD"}, ""},
      {{"--download", "COM1", "--baud", "1200", "x.CFG"},
       "option --baud must be 38400, 19200, 9600 or 4800, not 1200"},
      {{"--download", "COM1", "--baud", "9600x", "x.CFG"},
       "option --baud must be 38400, 19200, 9600 or 4800, not 9600x"},
      {{"--download", "COM1", "--flow", "rts", "x.CFG"},
       "option --flow must be none, hardware or software, not rts"},
      {{"--download", "COM1", "--flow", "software", "x.CFG"},
       "software flow control (XON/XOFF) cannot carry the encoded script, whose bytes include "
       "XON and XOFF; use --flow none or --flow hardware"},
      {{"--download", "COM1", "--timeout", "0", "x.CFG"},
       "option --timeout needs a number of seconds from 0.1 to 86400, not 0"},
      {{"--download", "COM1", "--timeout", "soon", "x.CFG"},
       "option --timeout needs a number of seconds from 0.1 to 86400, not soon"},
      {{"--download", "COM1", "--timeout", "1e-9", "x.CFG"},
       "option --timeout needs a number of seconds from 0.1 to 86400, not 1e-9"},
      {{"--download", "COM1", "--timeout", "0.09", "x.CFG"},
       "option --timeout needs a number of seconds from 0.1 to 86400, not 0.09"},
      {{"--download", "COM1", "--timeout", "86401", "x.CFG"},
       "option --timeout needs a number of seconds from 0.1 to 86400, not 86401"},
      {{"--download", "COM1", "--timeout"}, "option --timeout needs a value"},
      {{"--baud", "9600", "x.CFG"},
       "options --baud, --flow, --timeout and --download-with-errors need --download"},
      {{"--download", "COM1", "--listing", "x.CFG"},
       "--download sends the script; it cannot be used with --listing"},
      {{"--download", "COM1", "--check", "x.CFG"}, "--download cannot be used with --check"},
      {{"--decode", "--download", "COM1", "x.DLD"}, "--decode cannot be used with --download"},
      {{"--decode"}, "no script file given"},
  };
  for (const Case& c : cases) {
    const CliParse parse = ParseCliOptions(c.args);
    EXPECT_EQ(c.error, parse.error) << c.args.front();
    EXPECT_EQ(c.error.empty(), parse.options.has_value());
  }
  // The first case is parsed again to check that each download value reaches its field.
  const CliParse full = ParseCliOptions(cases[0].args);
  ASSERT_TRUE(full.options);
  EXPECT_EQ("COM1", full.options->download.device);
  EXPECT_EQ(9600, full.options->download.baud);
  EXPECT_EQ(FlowControl::kHardware, full.options->download.flow);
  EXPECT_EQ(2.5, full.options->download.timeout_seconds);
  EXPECT_EQ("x.CFG", full.options->input);
}

}  // namespace
}  // namespace t7366
