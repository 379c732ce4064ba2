// Keeps the user guide true to the program: every message the compiler can
// report, every caption of the main window's controls, every download
// message and every option of the command line is in it; its links lead to
// its own headings and pictures; and each section that F1 opens is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli_options.h"
#include "download/download_messages.h"
#include "editor/main_form.h"
#include "support/fake_ui_services.h"
#include "ui/help/help_topics.h"

namespace t7366 {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs of blanks and line ends as one blank, as a reader sees them.
std::string Flatten(std::string_view text) {
  std::string flat;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
    if (blank && (flat.empty() || flat.back() == ' ')) continue;
    flat += blank ? ' ' : c;
  }
  return flat;
}

std::string Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The guide as written (UTF-8).
const std::string& Guide() {
  static const std::string guide = ReadFile(USER_GUIDE_PATH);
  return guide;
}

const std::string& FlatGuide() {
  static const std::string flat = Flatten(Guide());
  return flat;
}

// The headings of the guide, outside its code blocks.
std::vector<std::string> Headings() {
  std::vector<std::string> headings;
  std::istringstream lines(Guide());
  bool code = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("```")) code = !code;
    if (code || !line.starts_with('#')) continue;
    const std::size_t text = line.find_first_not_of('#');
    if (text != std::string::npos) headings.push_back(Trim(line.substr(text)));
  }
  return headings;
}

// --- The compiler's messages, read from its sources --------------------

// The text between the parenthesis at `open` and its partner, string
// literals skipped over.
std::string Arguments(const std::string& code, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < code.size(); ++i) {
    if (code[i] == '"') {
      for (++i; i < code.size() && code[i] != '"'; ++i) {
        if (code[i] == '\\') ++i;
      }
      continue;
    }
    if (code[i] == '(') ++depth;
    if (code[i] == ')' && --depth == 0) return code.substr(open + 1, i - open - 1);
  }
  return {};
}

std::vector<std::string> Literals(const std::string& code) {
  std::vector<std::string> literals;
  static const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
  for (auto it = std::sregex_iterator(code.begin(), code.end(), literal);
       it != std::sregex_iterator(); ++it) {
    literals.push_back((*it)[1]);
  }
  return literals;
}

// The argument lists of the calls of `function` in `code` (definitions and
// declarations left out).
std::vector<std::string> CallsOf(const std::string& code, const std::string& function) {
  std::vector<std::string> calls;
  const std::regex call("(^|[^\\w.>:])" + function + "\\(");
  for (auto it = std::sregex_iterator(code.begin(), code.end(), call); it != std::sregex_iterator();
       ++it) {
    const std::size_t at = static_cast<std::size_t>(it->position(0)) + it->length(0) - 1;
    const std::size_t line_start = code.rfind('\n', at) + 1;
    const std::string before = code.substr(line_start, at - line_start);
    if (std::regex_search(before, std::regex(R"(^\s*(void|bool|int|std::string)\s)"))) continue;
    calls.push_back(Arguments(code, at));
  }
  return calls;
}

// The body of the function named `function` in `code`.
std::string BodyOf(const std::string& code, const std::string& function) {
  const std::regex head("\\b" + function + "\\([^;{]*\\)\\s*(const\\s*)?\\{");
  std::smatch match;
  if (!std::regex_search(code, match, head)) return {};
  const std::size_t open = static_cast<std::size_t>(match.position(0)) + match.length(0) - 1;
  int depth = 0;
  for (std::size_t i = open; i < code.size(); ++i) {
    if (code[i] == '{') ++depth;
    if (code[i] == '}' && --depth == 0) return code.substr(open, i - open + 1);
  }
  return {};
}

struct MessageText {
  std::string file;
  std::string literal;
};

// The literals of the return statements of the function named `function`.
void ReturnedLiterals(const std::string& code, const std::string& function,
                      std::vector<std::string>& found) {
  const std::string body = BodyOf(code, function);
  static const std::regex returned(R"(return\s+([^;]*);)");
  for (auto it = std::sregex_iterator(body.begin(), body.end(), returned);
       it != std::sregex_iterator(); ++it) {
    for (std::string& literal : Literals((*it)[1])) found.push_back(std::move(literal));
  }
}

// Where a message is passed on in a variable or made by a function: the
// literals that can be in it. A parameter of a function takes those of its
// calls; a variable made by a function, and a function's call, those the
// function returns.
bool LiteralsOfPassedMessage(const std::string& code, const std::string& passed,
                             std::vector<std::string>& found) {
  std::smatch match;
  if (std::regex_match(passed, match, std::regex(R"((\w+)\(.*\))"))) {
    ReturnedLiterals(code, match[1], found);
    return true;
  }
  const std::regex parameter(
      "\\b(\\w+)\\([^()]*\\b(const char\\s*\\*|std::string_view|"
      "const std::string&|std::string)\\s*" +
      passed + "\\b[^()]*\\)\\s*\\{");
  if (std::regex_search(code, match, parameter)) {
    for (const std::string& call : CallsOf(code, match[1])) {
      for (std::string& literal : Literals(call)) found.push_back(std::move(literal));
    }
    return true;
  }
  if (std::regex_search(code, match, std::regex("\\b" + passed + "\\s*=\\s*(\\w+)\\("))) {
    ReturnedLiterals(code, match[1], found);
    return true;
  }
  return false;
}

// Every literal of every message the compiler reports or tells: the errors
// (ReportCompileError) and what ends a run before or after it walked the
// steps (Tell, the outcome's message).
std::vector<MessageText> CompilerMessages(std::vector<std::string>& unreadable) {
  std::vector<MessageText> messages;
  for (const auto& entry : fs::directory_iterator(COMPILER_SOURCE_DIR)) {
    if (entry.path().extension() != ".cpp") continue;
    const std::string code = ReadFile(entry.path());
    const std::string file = entry.path().filename().string();
    std::vector<std::string> arguments;
    for (const char* function : {"ReportCompileError", "Tell"}) {
      for (std::string call : CallsOf(code, function)) arguments.push_back(std::move(call));
    }
    static const std::regex assigned(R"(outcome\.message\s*=([^;]*);)");
    for (auto it = std::sregex_iterator(code.begin(), code.end(), assigned);
         it != std::sregex_iterator(); ++it) {
      arguments.push_back(std::string("run, ") + (*it)[1].str());
    }
    for (const std::string& argument : arguments) {
      std::vector<std::string> literals = Literals(argument);
      if (literals.empty()) {
        // The message in a variable.
        const std::string passed = Trim(argument.substr(argument.find(',') + 1));
        if (passed == "outcome.message") continue;
        const std::string name =
            std::regex_replace(passed, std::regex(R"(^std::move\((.*)\)$)"), "$1");
        if (!LiteralsOfPassedMessage(code, name, literals)) {
          unreadable.push_back(file + ": " + passed);
        }
      }
      for (const std::string& literal : literals) messages.push_back({file, literal});
    }
  }
  return messages;
}

TEST(UserGuideTest, ExplainsEveryMessageOfTheCompiler) {
  std::vector<std::string> unreadable;
  const std::vector<MessageText> messages = CompilerMessages(unreadable);
  EXPECT_TRUE(unreadable.empty()) << "messages passed in a way this test cannot follow: "
                                  << ::testing::PrintToString(unreadable);
  std::set<std::string> seen;
  for (const MessageText& message : messages) {
    // A line break of the message box parts its lines.
    const std::string lines = std::regex_replace(message.literal, std::regex(R"(\\[rn])"), "\n");
    std::istringstream parts(lines);
    for (std::string part; std::getline(parts, part);) {
      const std::string text = Trim(part);
      // Joints such as ": the " or " (" say nothing of their own.
      if (text.size() < 4 || !seen.insert(text).second) continue;
      EXPECT_NE(std::string::npos, FlatGuide().find(text))
          << "\"" << text << "\" (" << message.file << ") is not in the user guide";
    }
  }
  // The sources were read: the best known messages are among them.
  for (const char* known : {"Last Test Step needs a Release", "Measurements only in Call-Mode",
                            "Set Test Group Header (CABLE/AIR/COUPLER) as first test step !"}) {
    EXPECT_TRUE(seen.count(known)) << known;
  }
}

TEST(UserGuideTest, NamesEveryControlOfTheMainWindow) {
  test::FakeUiServices ui;
  const MainForm form = MakeMainForm(ui);
  std::vector<std::string> captions;
  auto add = [&](const auto& controls) {
    for (const auto& control : controls) captions.push_back(control.caption);
  };
  add(form.ChkCall);
  add(form.ChkRelease);
  add(form.ChkMeas);
  add(form.OptFail);
  add(form.OptULSlot);
  add(form.OptSystem);
  add(form.BtnText);
  add(form.BtnSettings);
  add(form.Frame);
  add(form.Label);
  add(form.LabelMain);
  add(form.mnuComPort);
  add(form.mnuBaudRate);
  std::size_t checked = 0;
  for (std::string caption : captions) {
    std::erase(caption, '&');
    caption = Trim(caption);
    if (caption.empty()) continue;
    ++checked;
    EXPECT_NE(std::string::npos, FlatGuide().find(caption))
        << "\"" << caption << "\" is not in the user guide";
  }
  EXPECT_GT(checked, 60u);
  // The captions a connection under a VGCS call gives.
  EXPECT_NE(std::string::npos, FlatGuide().find("Emergency Call from Base"));
}

TEST(UserGuideTest, QuotesEveryDownloadMessage) {
  // The guide's examples: COM1 on a USB adapter, a script of 52300 bytes.
  const SerialPortId port{1, "/dev/ttyUSB0"};
  const LinkSettings line{19200, FlowControl::kNone};
  std::vector<std::string> messages;
  const std::pair<LinkFault, const char*> faults[] = {
      {LinkFault::kMissing, ""},
      {LinkFault::kBusy, ""},
      {LinkFault::kPermission, ""},
      {LinkFault::kNotSerialPort, ""},
      {LinkFault::kSettings, "Unsupported operation"},
      {LinkFault::kIo, "Input/output error"}};
  for (const auto& [fault, detail] : faults) {
    messages.push_back(OpenFailureMessage(port, LinkError{fault, detail}, line));
  }
  messages.push_back(SentMessage(port, 52300, 19200));
  messages.push_back(CancelledMessage(port, 20480, 52300));
  messages.push_back(NotAcceptingQuestion(port, 20480, 52300, std::chrono::seconds(15)));
  messages.push_back(NotAcceptingMessage(port, 20480, 52300, std::chrono::seconds(15)));
  messages.push_back(ConnectionLostMessage(
      port, LinkError{LinkFault::kIo, "the device was removed"}, 20480, 52300));
  for (const std::string& message : messages) {
    EXPECT_NE(std::string::npos, FlatGuide().find(message))
        << "\"" << message << "\" is not in the user guide";
  }
}

TEST(UserGuideTest, DescribesEveryOptionOfTheCommandLine) {
  const std::string usage = CliUsage();
  static const std::regex option(R"((^|\s)(--?[a-z][-a-z]*))");
  std::set<std::string> options;
  for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option);
       it != std::sregex_iterator(); ++it) {
    options.insert((*it)[2]);
  }
  EXPECT_TRUE(options.count("--download")) << "the usage was read";
  for (const char* editor : {"--user-settings", "uvaeqkwkuoji"}) options.insert(editor);
  for (const std::string& name : options) {
    // The option as a word of its own, not a piece of another.
    const std::regex word("(^|[\\s`(,])" + name + "([\\s`),.]|$)");
    EXPECT_TRUE(std::regex_search(Guide(), word)) << name << " is not in the user guide";
  }
}

TEST(UserGuideTest, ItsLinksLeadToItsHeadingsAndPictures) {
  std::set<std::string> anchors;
  for (const std::string& heading : Headings()) anchors.insert(SectionAnchor(heading));
  static const std::regex link(R"(\]\(([^)\s]+)\))");
  const std::string& guide = Guide();
  std::size_t pictures = 0;
  for (auto it = std::sregex_iterator(guide.begin(), guide.end(), link);
       it != std::sregex_iterator(); ++it) {
    const std::string target = (*it)[1];
    if (target.starts_with('#')) {
      EXPECT_TRUE(anchors.count(target.substr(1))) << "no heading for the link " << target;
    } else if (!target.starts_with("http")) {
      ++pictures;
      EXPECT_TRUE(fs::is_regular_file(fs::path(USER_GUIDE_PATH).parent_path() / target))
          << target << " is not there";
    }
  }
  EXPECT_GT(pictures, 10u);
}

TEST(UserGuideTest, HasTheSectionOfEveryHelpTopic) {
  const std::vector<std::string> headings = Headings();
  for (const HelpTopic& topic : kHelpTopics) {
    EXPECT_NE(headings.end(), std::find(headings.begin(), headings.end(), topic.section))
        << "F1 in " << topic.widget << " opens \"" << topic.section << "\", which is no heading";
  }
}

TEST(UserGuideTest, HeadingsAnchorAsTheLinksNameThem) {
  EXPECT_EQ("check-test-set-f7", SectionAnchor("Check Test Set (F7)"));
  EXPECT_EQ("the-test-set-name-tester-model-and-gsm-system",
            SectionAnchor("The test set: name, tester model and GSM system"));
  EXPECT_EQ("berfer-and-bler", SectionAnchor("BER/FER and BLER"));
  EXPECT_EQ("the-steps-name", SectionAnchor("The step's name"));
  EXPECT_EQ("tarnvik-compile", SectionAnchor("tarnvik-compile"));
}

}  // namespace
}  // namespace t7366
