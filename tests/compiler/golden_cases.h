// The golden cases of the compiler: every NAME.CFG in the golden folder,
// with NAME.DLD (plain script) and NAME.TXT (listing) when given, and
// NAME.messages: the texts of the compile errors the run reports, one per
// line; a line beginning with "[No] " is answered No (every other one Yes).
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "model/file_io.h"
#include "support/literals.h"

namespace t7366::test {

namespace fs = std::filesystem;

inline std::vector<std::string> GoldenCases() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(GOLDEN_DIR)) {
    if (entry.path().extension() == ".CFG") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

inline std::string Path(const std::string& name, const std::string& ext) {
  return std::string(GOLDEN_DIR) + "/" + name + ext;
}

struct ExpectedMessage {
  std::string text;
  bool answer_no = false;
};

inline std::vector<ExpectedMessage> ReadMessages(const std::string& name) {
  std::vector<ExpectedMessage> out;
  const ReadResult file = ReadWholeFile(Path(name, ".messages"));
  if (file.failure) return out;
  std::size_t start = 0;
  while (start < file.bytes.size()) {
    std::size_t end = file.bytes.find('\n', start);
    if (end == std::string::npos) end = file.bytes.size();
    std::string line = file.bytes.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    ExpectedMessage m;
    if (line.starts_with("[No] ")) {
      m.answer_no = true;
      line.erase(0, 5);
    }
    m.text = W(line);
    out.push_back(m);
  }
  return out;
}

// Where the listing says the test set lies (the same for every machine).
inline std::string ShownPath(const std::string& name) {
  return "C:\\T7366\\" + name + ".CFG";
}

}  // namespace t7366::test
