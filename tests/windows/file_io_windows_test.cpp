// The file layer on Windows: what a save and a read meet there (read-only
// files, files another program holds, hard links, names beyond ASCII, long
// paths, devices), each leaving the old file whole when it fails and nothing
// behind when it succeeds.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "model/file_io.h"
#include "platform/platform.h"
#include "platform/win32_text.h"
#include "support/temp_dir.h"

namespace t7366 {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

const std::string kOld = "\"old content\"\r\n";
const std::string kNew = "\"new content, longer than the old\"\r\n";

std::wstring Wide(const std::string& path) {
  return Utf8ToWide(path);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  const HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, file) << path;
  DWORD written = 0;
  ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  ::CloseHandle(file);
}

// What the folder holds, names as the system has them.
std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(PathOf(folder))) {
    names.insert(PathText(entry.path().filename()));
  }
  return names;
}

// A file held open by "another program" while it lives.
class Holder {
 public:
  Holder(const std::string& path, DWORD sharing)
      : handle_(::CreateFileW(Wide(path).c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~Holder() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;
  bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

class WindowsFileTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_.str() + "\\" + name; }
  void Clear() const {
    fs::remove_all(PathOf(dir_.str()));
    fs::create_directories(PathOf(dir_.str()));
  }
  TempDir dir_{"t7366-windows-files"};
};

// Each case saves kNew to the path its set-up gives, with the file's old
// content kOld where there is one.
TEST_F(WindowsFileTest, SavesThatWorkReplaceTheFileAndLeaveNothingBehind) {
  struct Case {
    const char* what;
    std::function<std::string()> prepare;
    std::set<std::string> names;  // the folder afterwards
  };
  const std::string long_folder =
      Path(std::string(120, 'a') + "\\" + std::string(120, 'b') + "\\" + std::string(40, 'c'));
  const Case cases[] = {
      {"a regular file",
       [&] {
         WriteBytes(Path("x.CFG"), kOld);
         return Path("x.CFG");
       },
       {"x.CFG"}},
      {"a new file", [&] { return Path("new.CFG"); }, {"new.CFG"}},
      {"a name beyond ASCII in a folder beyond ASCII",
       [&] {
         fs::create_directories(PathOf(Path("Prüfplätze")));
         WriteBytes(Path("Prüfplätze\\Prüfung Straße ä.CFG"), kOld);
         return Path("Prüfplätze\\Prüfung Straße ä.CFG");
       },
       {"Prüfplätze"}},
      {"a path longer than 260 characters",
       [&] {
         fs::create_directories(PathOf(long_folder));
         return long_folder + "\\x.CFG";
       },
       {std::string(120, 'a')}},
      // Another program reads it, sharing it: the file cannot be replaced,
      // so it is written in place, after a backup copy.
      {"a file held open with sharing",
       [&] {
         WriteBytes(Path("held.CFG"), kOld);
         return Path("held.CFG");
       },
       {"held.CFG"}},
      // Replacing would split the names: written in place.
      {"a file with a second name",
       [&] {
         WriteBytes(Path("one.CFG"), kOld);
         EXPECT_TRUE(::CreateHardLinkW(Wide(Path("two.CFG")).c_str(), Wide(Path("one.CFG")).c_str(),
                                       nullptr));
         return Path("one.CFG");
       },
       {"one.CFG", "two.CFG"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    const std::string path = c.prepare();
    std::optional<Holder> holder;
    if (path == Path("held.CFG")) {
      holder.emplace(path, FILE_SHARE_READ | FILE_SHARE_WRITE);
      ASSERT_TRUE(holder->held());
    }
    const WriteResult result = WriteFileSafely(path, kNew);
    EXPECT_TRUE(result.ok()) << DescribeWriteFailure(path, result);
    holder.reset();
    const ReadResult read = ReadWholeFile(path);
    EXPECT_TRUE(read.ok()) << DescribeReadFailure(path, read, "test set file");
    EXPECT_EQ(kNew, read.bytes);
    EXPECT_EQ(c.names, Names(dir_.str()));
    if (path == Path("one.CFG")) {
      EXPECT_EQ(kNew, ReadWholeFile(Path("two.CFG")).bytes);
    }
    if (path.find("Prüfplätze") != std::string::npos) {
      EXPECT_EQ(std::set<std::string>{"Prüfung Straße ä.CFG"}, Names(Path("Prüfplätze")));
    }
    // The standard library's removal stops at the old limit.
    if (path.size() > MAX_PATH) {
      EXPECT_TRUE(::DeleteFileW(Wide("\\\\?\\" + path).c_str()));
      for (std::string folder = long_folder; folder.size() > dir_.str().size();
           folder.erase(folder.rfind('\\'))) {
        EXPECT_TRUE(::RemoveDirectoryW(Wide("\\\\?\\" + folder).c_str())) << folder;
      }
    }
  }
}

// A failed save says what happened and leaves the old file as it was; only
// a file that may not be written is "write protected".
TEST_F(WindowsFileTest, SavesThatFailKeepTheOldFileAndSayWhy) {
  struct Case {
    const char* what;
    std::function<std::string()> prepare;
    std::string reason;  // after "Cannot write PATH: "
    bool write_protected;
    WriteOptions options = {};
  };
  WriteOptions full_disk;
  full_disk.limiter = [](std::size_t offset, std::size_t wanted) {
    return offset >= 10 ? 0 : std::min<std::size_t>(wanted, 10 - offset);
  };
  const Case cases[] = {
      {"a read-only file",
       [&] {
         WriteBytes(Path("ro.CFG"), kOld);
         ::SetFileAttributesW(Wide(Path("ro.CFG")).c_str(), FILE_ATTRIBUTE_READONLY);
         return Path("ro.CFG");
       },
       "Permission denied", true},
      {"a file another program holds without sharing",
       [&] {
         WriteBytes(Path("busy.CFG"), kOld);
         return Path("busy.CFG");
       },
       "The file is in use by another program", false},
      {"a folder",
       [&] {
         fs::create_directories(PathOf(Path("folder.CFG")));
         return Path("folder.CFG");
       },
       "Is a directory", false},
      {"a missing folder", [&] { return Path("missing\\x.CFG"); }, "No such file or directory",
       false},
      {"a full disk",
       [&] {
         WriteBytes(Path("full.CFG"), kOld);
         return Path("full.CFG");
       },
       "No space left on device", false, full_disk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = c.prepare();
    const std::set<std::string> before = Names(dir_.str());
    std::optional<Holder> holder;
    if (path == Path("busy.CFG")) {
      holder.emplace(path, 0);
      ASSERT_TRUE(holder->held());
    }
    const WriteResult result = WriteFileSafely(path, kNew, c.options);
    holder.reset();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ("Cannot write " + path + ": " + c.reason, DescribeWriteFailure(path, result));
    EXPECT_EQ(c.write_protected, result.WriteProtected());
    if (IsPlainFile(path)) {
      EXPECT_EQ(kOld, ReadWholeFile(path).bytes);
    }
    EXPECT_EQ(before, Names(dir_.str()));
  }
  ::SetFileAttributesW(Wide(Path("ro.CFG")).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsFileTest, WhatCannotBeReadIsNamedAtOnce) {
  fs::create_directories(PathOf(Path("folder")));
  WriteBytes(Path("big.CFG"), std::string(2000, 'x'));
  struct Case {
    std::string path;
    std::size_t limit;
    std::string message;
  };
  const Case cases[] = {
      {Path("folder"), kMaxFileBytes, Path("folder") + " is a folder, not a test set file"},
      {"NUL", kMaxFileBytes, "NUL is a device, not a test set file"},
      {Path("none.CFG"), kMaxFileBytes,
       "Cannot read " + Path("none.CFG") + ": No such file or directory"},
      {Path("big.CFG"), 1000,
       Path("big.CFG") + " is too large for a test set file: 2 KB (the limit is 1 KB)"},
  };
  for (const Case& c : cases) {
    const ReadResult result = ReadWholeFile(c.path, c.limit);
    ASSERT_FALSE(result.ok()) << c.path;
    EXPECT_EQ(c.message, DescribeReadFailure(c.path, result, "test set file"));
  }
}

// A device takes the bytes as they are; it is never replaced by a file.
TEST_F(WindowsFileTest, ADeviceIsWrittenStraightInto) {
  const WriteResult result = WriteFileSafely("NUL", kNew);
  EXPECT_TRUE(result.ok()) << DescribeWriteFailure("NUL", result);
}

// The settings file's fixed temporary name: a file an interrupted save left
// there is taken over, a folder in its way is named.
TEST_F(WindowsFileTest, TheFixedTemporaryNameIsTakenOverOrNamedWhenInTheWay) {
  WriteOptions options;
  options.temporary_name = "Standard.$$$";
  WriteBytes(Path("ZA7V50.INI"), kOld);
  WriteBytes(Path("Standard.$$$"), "left by a killed save");
  ASSERT_TRUE(WriteFileSafely(Path("ZA7V50.INI"), kNew, options).ok());
  EXPECT_EQ(kNew, ReadWholeFile(Path("ZA7V50.INI")).bytes);
  EXPECT_EQ(std::set<std::string>{"ZA7V50.INI"}, Names(dir_.str()));

  fs::create_directories(PathOf(Path("Standard.$$$")));
  const WriteResult blocked = WriteFileSafely(Path("ZA7V50.INI"), kOld, options);
  ASSERT_FALSE(blocked.ok());
  EXPECT_EQ(Path("Standard.$$$"), blocked.temporary_in_the_way);
  EXPECT_EQ(kNew, ReadWholeFile(Path("ZA7V50.INI")).bytes);
}

// What killed saves left in a folder goes with the next save there once it
// is a day old; a younger one may be a save still running.
TEST_F(WindowsFileTest, OldLeftoversGoWithTheNextSave) {
  const std::string old_left = "x.CFG.~t7366-0123456789abcdef.tmp";
  const std::string young_left = "x.CFG.~t7366-fedcba9876543210.tmp";
  WriteBytes(Path(old_left), "old");
  WriteBytes(Path(young_left), "young");
  const HANDLE file = ::CreateFileW(Wide(Path(old_left)).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, file);
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER ticks{};
  ticks.LowPart = now.dwLowDateTime;
  ticks.HighPart = now.dwHighDateTime;
  ticks.QuadPart -= 2ULL * 24 * 60 * 60 * 10000000ULL;
  const FILETIME two_days_ago{ticks.LowPart, ticks.HighPart};
  ASSERT_TRUE(::SetFileTime(file, nullptr, nullptr, &two_days_ago));
  ::CloseHandle(file);
  ASSERT_TRUE(WriteFileSafely(Path("x.CFG"), kNew).ok());
  EXPECT_EQ((std::set<std::string>{"x.CFG", young_left}), Names(dir_.str()));
}

}  // namespace
}  // namespace t7366
