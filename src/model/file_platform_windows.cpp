// The file system calls on Windows. Paths are the program's UTF-8 text,
// converted to the system's wide text at each call (and given the \\?\ form
// when they are longer than the old limit of 260 characters); every file is
// opened with all sharing allowed, so that, as on Linux, a file that is open
// can still be renamed, replaced or removed by the program itself. A file
// that another program holds without sharing is reported as in use (EBUSY),
// never as write protected; a read-only file is write protected (EACCES).
// Links are reparse points: followed where Linux follows a symbolic link,
// refused where Linux opens with O_NOFOLLOW.
#include <windows.h>
// clang-format off
#include <aclapi.h>
#include <bcrypt.h>
#include <winioctl.h>
// clang-format on

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/file_platform.h"
#include "platform/win32_text.h"

namespace t7366::platform {
namespace {

// FileDispositionInfoEx, which the headers declare only for newer targets;
// older systems refuse it and the plain disposition is used.
constexpr auto kFileDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
constexpr DWORD kDispositionDelete = 0x1;
constexpr DWORD kDispositionPosixSemantics = 0x2;
constexpr DWORD kDispositionIgnoreReadOnly = 0x10;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// 100-nanosecond ticks from 1601 to 1970.
constexpr long long kEpochTicks = 116444736000000000LL;

int ErrnoOfWindowsError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DELETE_PENDING:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
      return EACCES;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    // Another program holds the file without sharing it.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
      return ENAMETOOLONG;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return EPIPE;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
      return EINVAL;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
      return ENOTSUP;
    case ERROR_CANT_RESOLVE_FILENAME:
      return ELOOP;
    default:
      return EIO;
  }
}

int ErrnoOfLastError() {
  return ErrnoOfWindowsError(::GetLastError());
}

// The texts of the C library on Linux for the same numbers, so that a
// message reads the same on both systems; a file that another program holds
// is said so.
std::string ErrnoText(int error) {
  switch (error) {
    case ENOENT:
      return "No such file or directory";
    case EACCES:
      return "Permission denied";
    case EPERM:
      return "Operation not permitted";
    case EROFS:
      return "Read-only file system";
    case EBUSY:
      return "The file is in use by another program";
    case EEXIST:
      return "File exists";
    case ENOSPC:
      return "No space left on device";
    case ENOTDIR:
      return "Not a directory";
    case EISDIR:
      return "Is a directory";
    case ENOTEMPTY:
      return "Directory not empty";
    case ENAMETOOLONG:
      return "File name too long";
    case EXDEV:
      return "Invalid cross-device link";
    case ENOMEM:
      return "Cannot allocate memory";
    case EPIPE:
      return "Broken pipe";
    case EINVAL:
      return "Invalid argument";
    case ENOTSUP:
      return "Operation not supported";
    case ELOOP:
      return "Too many levels of symbolic links";
    case EFBIG:
      return "File too large";
    case EAGAIN:
      return "Resource temporarily unavailable";
    case EIO:
      return "Input/output error";
    default:
      return "error " + std::to_string(error);
  }
}

HANDLE Native(const Handle& handle) {
  return reinterpret_cast<HANDLE>(handle.get());
}

int Adopt(HANDLE handle, Handle& into) {
  if (handle == INVALID_HANDLE_VALUE) return ErrnoOfLastError();
  into = Handle(reinterpret_cast<std::intptr_t>(handle));
  return 0;
}

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

// Paths from this length on need the long form (the \\?\ prefix lifts the
// old limit of 260 characters; room is left for a name to go into a folder).
constexpr std::size_t kLongPath = MAX_PATH - 12;

// The full path the system makes of a path; the path itself when it cannot.
std::wstring Full(const std::wstring& wide) {
  const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return wide;
  std::wstring full(size, L'\0');
  const DWORD length = ::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return wide;
  full.resize(length);
  return full;
}

bool IsLongForm(const std::wstring& path) {
  return path.starts_with(L"\\\\?\\");
}

// A full path in the long form.
std::wstring LongForm(const std::wstring& full) {
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

// A full path as the system takes it: in the long form when it is long.
std::wstring LongFormWhenLong(std::wstring full) {
  return full.size() < kLongPath || IsLongForm(full) ? full : LongForm(full);
}

// The wide form of a path for the system: as it is, or in the long form when
// it is long.
std::wstring SystemPath(const std::string& path) {
  std::wstring wide = Utf8ToWide(path);
  if (wide.size() < kLongPath || IsLongForm(wide)) return wide;
  return LongForm(Full(wide));
}

// The full path of a path, in the long form when it is long.
std::wstring FullSystemPath(const std::string& path) {
  std::wstring wide = Utf8ToWide(path);
  if (IsLongForm(wide)) return wide;
  return LongFormWhenLong(Full(wide));
}

long long SecondsOf(const FILETIME& time) {
  const long long ticks = (static_cast<long long>(time.dwHighDateTime) << 32) |
                          static_cast<long long>(time.dwLowDateTime);
  return (ticks - kEpochTicks) / 10000000LL;
}

// The user the program runs as; empty when the system does not say.
const std::vector<unsigned char>& UserSid() {
  static const std::vector<unsigned char> user = [] {
    std::vector<unsigned char> sid;
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return sid;
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (size > 0 && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
      const PSID user_sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
      const DWORD length = ::GetLengthSid(user_sid);
      const auto* bytes = static_cast<const unsigned char*>(user_sid);
      sid.assign(bytes, bytes + length);
    }
    ::CloseHandle(token);
    return sid;
  }();
  return user;
}

// Whether the handle's file belongs to the user the program runs as, or to a
// group of the user's (the Administrators own what an elevated program
// makes). Where the system does not say, it counts as the user's.
bool OwnedByUser(HANDLE handle) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                        nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
    return true;
  }
  bool ours = owner == nullptr;
  if (!ours) {
    std::vector<unsigned char> user = UserSid();
    ours = user.empty() || ::EqualSid(owner, user.data());
  }
  BOOL member = FALSE;
  if (!ours && ::CheckTokenMembership(nullptr, owner, &member)) ours = member != FALSE;
  ::LocalFree(descriptor);
  return ours;
}

// Whether a handle opened as the reparse point itself is a symbolic link or
// a junction.
bool IsLink(HANDLE handle) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  return ::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) &&
         (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
         (tag.ReparseTag == IO_REPARSE_TAG_SYMLINK || tag.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT);
}

// The status of an open handle: `link` when it was opened as the reparse
// point itself and is one.
int StatusOfHandle(HANDLE handle, Status& status) {
  status = Status{};
  status.ours = true;
  switch (::GetFileType(handle)) {
    case FILE_TYPE_CHAR:
      status.kind = Kind::kDevice;
      return 0;
    case FILE_TYPE_PIPE:
      status.kind = Kind::kPipe;
      return 0;
    case FILE_TYPE_DISK:
      break;
    default:
      status.kind = Kind::kOther;
      return 0;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) return ErrnoOfLastError();
  status.size = (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  status.links = info.nNumberOfLinks;
  status.modified = SecondsOf(info.ftLastWriteTime);
  status.owner = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  status.group = info.dwVolumeSerialNumber;
  const bool folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const bool read_only = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  status.permissions = folder ? 0777 : read_only ? 0444 : 0666;
  status.kind = folder ? Kind::kFolder : Kind::kRegular;
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsLink(handle)) {
    status.kind = Kind::kLink;
  }
  status.ours = OwnedByUser(handle);
  return 0;
}

// Opens a path to look at it (its attributes, its owner), links followed or
// not.
HANDLE OpenToLook(const std::string& path, bool follow_links) {
  return ::CreateFileW(
      SystemPath(path).c_str(), FILE_READ_ATTRIBUTES | READ_CONTROL, kShareAll, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | (follow_links ? 0 : FILE_FLAG_OPEN_REPARSE_POINT),
      nullptr);
}

// The full path each open folder was opened by: Windows opens a name by its
// path, not within an open folder as Linux does. An entry goes when its
// handle is closed.
class OpenFolders {
 public:
  void Add(std::intptr_t handle, std::wstring path) {
    const std::lock_guard<std::mutex> lock(mutex_);
    paths_[handle] = std::move(path);
  }
  std::wstring PathOf(std::intptr_t handle) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found = paths_.find(handle);
    return found == paths_.end() ? std::wstring() : found->second;
  }
  void Forget(std::intptr_t handle) {
    const std::lock_guard<std::mutex> lock(mutex_);
    paths_.erase(handle);
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::intptr_t, std::wstring> paths_;
};

OpenFolders& Folders() {
  static OpenFolders folders;
  return folders;
}

void CloseNative(std::intptr_t value) {
  Folders().Forget(value);
  ::CloseHandle(reinterpret_cast<HANDLE>(value));
}

std::wstring PathIn(const Handle& folder, const std::string& name) {
  // An unknown folder gives an empty path, which names nothing.
  std::wstring path = Folders().PathOf(folder.get());
  if (path.empty()) return path;
  if (path.back() != L'\\') path += L'\\';
  path += Utf8ToWide(name);
  return LongFormWhenLong(std::move(path));
}

// Where a symbolic link or junction points, read from its reparse data;
// "" when it is none.
std::string LinkTarget(const std::string& path) {
  const HANDLE handle = ::CreateFileW(
      SystemPath(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  alignas(8) unsigned char data[MAXIMUM_REPARSE_DATA_BUFFER_SIZE];
  DWORD got = 0;
  const BOOL read = ::DeviceIoControl(handle, FSCTL_GET_REPARSE_POINT, nullptr, 0, data,
                                      sizeof data, &got, nullptr);
  ::CloseHandle(handle);
  if (!read || got < 20) return {};
  // The reparse data: tag, sizes, then (for links) the offsets and lengths
  // of the substitute and print names, in bytes of wide text.
  ULONG tag = 0;
  std::memcpy(&tag, data, sizeof tag);
  USHORT offsets[4];
  std::memcpy(offsets, data + 8, sizeof offsets);
  const std::size_t names = tag == IO_REPARSE_TAG_SYMLINK ? 20 : 16;
  const USHORT print_offset = offsets[2];
  const USHORT print_length = offsets[3];
  if (names + print_offset + print_length > got) return {};
  std::wstring target(print_length / sizeof(wchar_t), L'\0');
  std::memcpy(target.data(), data + names + print_offset, print_length);
  return WideToUtf8(target);
}

bool IsAbsolute(const std::string& path) {
  return (!path.empty() && IsSeparator(path.front())) ||
         (path.size() >= 3 && path[1] == ':' && IsSeparator(path[2]));
}

// Removes a name, even while the program itself holds the file open: the
// name goes at once where the system has that, else when the last handle is
// closed. A read-only file goes too, as on Linux.
int RemovePath(const std::wstring& path) {
  const HANDLE handle = ::CreateFileW(
      path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, kShareAll, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return ErrnoOfLastError();
  FILE_BASIC_INFO basic{};
  if (::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) &&
      (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    ::CloseHandle(handle);
    return EISDIR;
  }
  struct {
    DWORD flags;
  } extended{kDispositionDelete | kDispositionPosixSemantics | kDispositionIgnoreReadOnly};
  BOOL done =
      ::SetFileInformationByHandle(handle, kFileDispositionInfoEx, &extended, sizeof extended);
  if (!done) {
    if (basic.FileAttributes & FILE_ATTRIBUTE_READONLY) {
      basic.FileAttributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
      if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
      ::SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic);
    }
    FILE_DISPOSITION_INFO plain{TRUE};
    done = ::SetFileInformationByHandle(handle, FileDispositionInfo, &plain, sizeof plain);
  }
  const int error = done ? 0 : ErrnoOfLastError();
  ::CloseHandle(handle);
  return error;
}

// Where one read or write goes: at `offset`, or at the file position when it
// is negative (pipes, consoles). At most 1 GiB at a time, which fits a DWORD;
// callers loop for the rest.
struct Span {
  OVERLAPPED at{};
  bool positioned = false;
  DWORD size = 0;

  OVERLAPPED* Where() { return positioned ? &at : nullptr; }
};

Span SpanAt(long long offset, std::size_t size) {
  Span span;
  span.positioned = offset >= 0;
  if (span.positioned) {
    span.at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    span.at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  }
  span.size = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  return span;
}

}  // namespace

Handle::~Handle() {
  if (valid()) CloseNative(value_);
}

Handle& Handle::operator=(Handle&& other) noexcept {
  if (this != &other) {
    if (valid()) CloseNative(value_);
    value_ = other.value_;
    other.value_ = kNone;
  }
  return *this;
}

int Handle::Close() {
  if (!valid()) return 0;
  const std::intptr_t value = value_;
  value_ = kNone;
  Folders().Forget(value);
  return ::CloseHandle(reinterpret_cast<HANDLE>(value)) ? 0 : ErrnoOfLastError();
}

int StatPath(const std::string& path, bool follow_links, Status& status) {
  const HANDLE handle = OpenToLook(path, follow_links);
  if (handle == INVALID_HANDLE_VALUE) return ErrnoOfLastError();
  const int error = StatusOfHandle(handle, status);
  ::CloseHandle(handle);
  return error;
}

int ResolveLinks(const std::string& path, std::string& resolved) {
  std::string current = path;
  for (int hops = 0; hops <= 40; ++hops) {
    Status status;
    if (StatPath(current, false, status) != 0 || status.kind != Kind::kLink) {
      resolved = current;
      return 0;
    }
    std::string target = LinkTarget(current);
    if (target.empty()) return ENOENT;
    current = IsAbsolute(target) ? target : JoinPath(FolderOf(current), target);
  }
  return ELOOP;
}

int CheckWriteAccess(const std::string& path) {
  const std::wstring wide = SystemPath(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return ErrnoOfLastError();
  if (attributes & FILE_ATTRIBUTE_READONLY) return EACCES;
  // What opening it for writing meets: an access list that refuses, or
  // another program that holds it without sharing.
  const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return ErrnoOfLastError();
  ::CloseHandle(handle);
  return 0;
}

bool MayCreateIn(const std::string&) {
  // Access lists tell only when a file is made.
  return true;
}

int CreateFolders(const std::string& path, unsigned) {
  if (path.empty()) return ENOENT;
  // Each folder on the way, past the drive or the server and share.
  std::size_t at = 0;
  if (path.size() >= 2 && path[1] == ':') at = 2;
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    at = path.find_first_of("/\\", 2);
    at = at == std::string::npos ? path.size() : path.find_first_of("/\\", at + 1);
    if (at == std::string::npos) at = path.size();
  }
  for (;;) {
    at = path.find_first_of("/\\", at + 1);
    const std::string part = path.substr(0, at);
    if (!part.empty() && !IsSeparator(part.back()) &&
        !::CreateDirectoryW(SystemPath(part).c_str(), nullptr) &&
        ::GetLastError() != ERROR_ALREADY_EXISTS) {
      return ErrnoOfLastError();
    }
    if (at == std::string::npos) break;
  }
  const DWORD attributes = ::GetFileAttributesW(SystemPath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return ErrnoOfLastError();
  return attributes & FILE_ATTRIBUTE_DIRECTORY ? 0 : ENOTDIR;
}

std::string FolderOf(const std::string& path) {
  const std::size_t separator = path.find_last_of("/\\");
  if (separator == std::string::npos) {
    // "C:NAME" is NAME in the current folder of drive C:.
    if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
    return ".";
  }
  // The root keeps its separator: "\", "C:\".
  if (separator == 0 || (separator == 2 && path[1] == ':')) return path.substr(0, separator + 1);
  return path.substr(0, separator);
}

std::string NameOf(const std::string& path) {
  std::size_t separator = path.find_last_of("/\\");
  if (separator == std::string::npos && path.size() >= 2 && path[1] == ':') separator = 1;
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || IsSeparator(folder.back()) || folder.back() == ':') return folder + name;
  // The separator the folder is written with.
  const bool forward =
      folder.find('/') != std::string::npos && folder.find('\\') == std::string::npos;
  return folder + (forward ? '/' : '\\') + name;
}

std::string UserDataFolder() {
  // %LOCALAPPDATA%, where the window's recovery files are too.
  const wchar_t* local = ::_wgetenv(L"LOCALAPPDATA");
  if (local == nullptr || local[0] == L'\0') return {};
  const std::string folder = WideToUtf8(local);
  if (!IsAbsolute(folder)) return {};
  return JoinPath(folder, "tarnvik-7366");
}

std::string UserTemporaryFolder() {
  // The temporary folder of Windows is the user's own already.
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) return {};
  return JoinPath(WideToUtf8(std::wstring_view(folder, length)), "tarnvik-7366");
}

int OpenForReading(const std::string& path, bool follow_links, Handle& file) {
  const HANDLE handle =
      ::CreateFileW(SystemPath(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                    follow_links ? 0 : FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (const int error = Adopt(handle, file)) return error;
  if (!follow_links && IsLink(handle)) {
    file = Handle();
    return ELOOP;
  }
  return 0;
}

int OpenForWritingInPlace(const std::string& path, bool& readable, Handle& file) {
  readable = true;
  const std::wstring wide = SystemPath(path);
  HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED) {
    readable = false;
    handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  }
  if (const int error = Adopt(handle, file)) return error;
  if (IsLink(handle)) {
    file = Handle();
    return ELOOP;
  }
  return 0;
}

int OpenSpecialForWriting(const std::string& path, Handle& file) {
  return Adopt(
      ::CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr),
      file);
}

int StatOpen(const Handle& file, Status& status) {
  return StatusOfHandle(Native(file), status);
}

int OpenFolder(const std::string& path, Handle& folder) {
  std::wstring full = FullSystemPath(path);
  const HANDLE handle =
      ::CreateFileW(full.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return ErrnoOfLastError();
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) {
    const int error = ErrnoOfLastError();
    ::CloseHandle(handle);
    return error;
  }
  if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    ::CloseHandle(handle);
    return ENOTDIR;
  }
  const auto value = reinterpret_cast<std::intptr_t>(handle);
  Folders().Add(value, std::move(full));
  folder = Handle(value);
  return 0;
}

long NameLimit(const Handle& folder) {
  DWORD limit = 0;
  if (!::GetVolumeInformationByHandleW(Native(folder), nullptr, 0, nullptr, &limit, nullptr,
                                       nullptr, 0) ||
      limit == 0) {
    return 255;
  }
  return static_cast<long>(limit);
}

int StatIn(const Handle& folder, const std::string& name, Status& status) {
  const HANDLE handle = ::CreateFileW(
      PathIn(folder, name).c_str(), FILE_READ_ATTRIBUTES | READ_CONTROL, kShareAll, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return ErrnoOfLastError();
  const int error = StatusOfHandle(handle, status);
  ::CloseHandle(handle);
  return error;
}

int CreateIn(const Handle& folder, const std::string& name, unsigned, bool exclusive,
             Handle& file) {
  const std::wstring path = PathIn(folder, name);
  if (!exclusive) {
    // An existing entry is opened only when it is a writable regular file.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EISDIR;
      if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return EEXIST;
      if (attributes & FILE_ATTRIBUTE_READONLY) return EACCES;
    }
  }
  const HANDLE handle =
      ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                    exclusive ? CREATE_NEW : OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // A folder of that name refuses access.
    if (error == ERROR_ACCESS_DENIED) {
      const DWORD attributes = ::GetFileAttributesW(path.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return exclusive ? EEXIST : EISDIR;
      }
    }
    return ErrnoOfWindowsError(error);
  }
  Handle opened(reinterpret_cast<std::intptr_t>(handle));
  Status status;
  if (const int error = StatusOfHandle(handle, status)) return error;
  if (status.kind != Kind::kRegular) return EEXIST;
  file = std::move(opened);
  return 0;
}

int CreateUnnamedIn(const Handle&, unsigned, Handle&) {
  return ENOTSUP;
}

int NameUnnamed(const Handle&, const Handle&, const std::string&) {
  return ENOTSUP;
}

int RenameIn(const Handle& folder, const std::string& from, const std::string& to) {
  // Atomic on one volume, the new name on disk when it returns.
  if (::MoveFileExW(PathIn(folder, from).c_str(), PathIn(folder, to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return 0;
  }
  return ErrnoOfLastError();
}

int RemoveIn(const Handle& folder, const std::string& name) {
  return RemovePath(PathIn(folder, name));
}

int SyncFolder(const Handle&) {
  // Renames are written through (MOVEFILE_WRITE_THROUGH); folders have no
  // flush of their own.
  return 0;
}

std::vector<std::string> NamesIn(const Handle& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW entry{};
  const HANDLE search = ::FindFirstFileExW(PathIn(folder, "*").c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring_view name = entry.cFileName;
    if (name != L"." && name != L"..") names.push_back(WideToUtf8(name));
  } while (::FindNextFileW(search, &entry));
  ::FindClose(search);
  return names;
}

int WriteSome(const Handle& file, long long offset, const char* bytes, std::size_t size,
              std::size_t& written) {
  Span span = SpanAt(offset, size);
  DWORD done = 0;
  if (!::WriteFile(Native(file), bytes, span.size, &done, span.Where())) {
    return ErrnoOfLastError();
  }
  written = done;
  return 0;
}

int ReadSome(const Handle& file, long long offset, char* bytes, std::size_t size,
             std::size_t& got) {
  Span span = SpanAt(offset, size);
  DWORD done = 0;
  if (!::ReadFile(Native(file), bytes, span.size, &done, span.Where())) {
    const DWORD error = ::GetLastError();
    // The end of the file, or of a pipe whose writer is gone.
    if (error != ERROR_HANDLE_EOF && error != ERROR_BROKEN_PIPE) return ErrnoOfWindowsError(error);
    done = 0;
  }
  got = done;
  return 0;
}

int Truncate(const Handle& file, unsigned long long size) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
  return ::SetFileInformationByHandle(Native(file), FileEndOfFileInfo, &end, sizeof end)
             ? 0
             : ErrnoOfLastError();
}

int Flush(const Handle& file) {
  // Pipes, consoles and devices such as NUL cannot be flushed; that is no
  // failure.
  if (::GetFileType(Native(file)) != FILE_TYPE_DISK) return 0;
  return ::FlushFileBuffers(Native(file)) ? 0 : ErrnoOfLastError();
}

bool KeepOwnerAndPermissions(const Handle& file, const Status& old) {
  // A new file in the folder takes the folder's access list, as the old one
  // did unless someone gave it its own; what Windows keeps of "permissions"
  // is the read-only attribute.
  return SetPermissions(file, old.permissions) == 0;
}

int SetPermissions(const Handle& file, unsigned permissions) {
  FILE_BASIC_INFO basic{};
  if (!::GetFileInformationByHandleEx(Native(file), FileBasicInfo, &basic, sizeof basic)) {
    return ErrnoOfLastError();
  }
  const bool read_only = (permissions & 0222) == 0;
  DWORD attributes = basic.FileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
  if (read_only) attributes |= FILE_ATTRIBUTE_READONLY;
  if (attributes == basic.FileAttributes) return 0;
  basic.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
  return ::SetFileInformationByHandle(Native(file), FileBasicInfo, &basic, sizeof basic)
             ? 0
             : ErrnoOfLastError();
}

int LockExclusively(const Handle& file, bool wait) {
  // The whole file and beyond. Windows locks bind every other handle, so
  // only the holder reads or writes the file meanwhile.
  OVERLAPPED at{};
  const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
  if (::LockFileEx(Native(file), flags, 0, MAXDWORD, MAXDWORD, &at)) return 0;
  const DWORD error = ::GetLastError();
  return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? EBUSY
                                                                    : ErrnoOfWindowsError(error);
}

bool SameFile(const Handle& file, const Handle& folder, const std::string& name) {
  BY_HANDLE_FILE_INFORMATION open{};
  if (!::GetFileInformationByHandle(Native(file), &open)) return false;
  const HANDLE named = ::CreateFileW(
      PathIn(folder, name).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION other{};
  const bool known = ::GetFileInformationByHandle(named, &other);
  ::CloseHandle(named);
  return known && open.dwVolumeSerialNumber == other.dwVolumeSerialNumber &&
         open.nFileIndexHigh == other.nFileIndexHigh && open.nFileIndexLow == other.nFileIndexLow;
}

std::string ErrorText(int error) {
  return ErrnoText(error);
}

// Windows has no signal for a broken pipe: the write fails with EPIPE.
BrokenPipeGuard::BrokenPipeGuard() {}

BrokenPipeGuard::~BrokenPipeGuard() {}

unsigned long long RandomBits() {
  unsigned long long value = 0;
  if (BCRYPT_SUCCESS(::BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&value), sizeof value,
                                       BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
    return value;
  }
  std::random_device device;
  return (static_cast<unsigned long long>(device()) << 32) ^ device();
}

long long Now() {
  return static_cast<long long>(std::time(nullptr));
}

}  // namespace t7366::platform
