// Gives a test program a data folder of its own (XDG_DATA_HOME), so that the
// backups and records of saves written in place never reach the user's.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace t7366::test {

class PrivateDataHome : public ::testing::Environment {
 public:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() / ("t7366-data-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path_);
    ::setenv("XDG_DATA_HOME", path_.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(path_); }
  static std::string BackupFolder() {
    return std::string(::getenv("XDG_DATA_HOME")) + "/tarnvik-7366/backups";
  }

 private:
  std::filesystem::path path_;
};

// Registers the folder for the whole program; use once per test program.
inline ::testing::Environment* const kPrivateDataHome =
    ::testing::AddGlobalTestEnvironment(new PrivateDataHome);

}  // namespace t7366::test
