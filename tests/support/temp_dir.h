// A fresh folder per test, removed afterwards, with small file helpers.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace t7366::test {

class TempDir {
 public:
  // This reads the running test's name, so a TempDir can only be made inside a gtest test body or
  // fixture.
  explicit TempDir(const std::string& prefix) {
    // A parameterized test's name holds a '/', which would nest the folder.
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : test) {
      if (c == '/') c = '_';
    }
    path_ = std::filesystem::temp_directory_path() /
            (prefix + "-" + std::to_string(::getpid()) + "-" + test);
    // Clearing first removes anything left by an earlier run with the same process id and test
    // name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  // Copying is deleted so that only one object removes the folder in its destructor.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string str() const { return path_.string(); }
  std::string Path(const std::string& name) const { return (path_ / name).string(); }

  // The file is overwritten in binary mode. Read returns an empty string for a file it cannot
  // open.
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

 private:
  std::filesystem::path path_;
};

}  // namespace t7366::test
