/*
 * Reads the device and flow-control text values stored for a COM number under the current user's
 * registry key. Each value is read with two RegGetValueW calls, and a missing, unreadable or empty
 * value gives nullopt.
 */
#include "download/win32/registry_port_store.h"

#include <windows.h>

#include "download/flow_control.h"
#include "platform/win32_text.h"

namespace t7366 {
namespace {

// A text value of the COM number's key; nullopt when there is none.
std::optional<std::string> ReadValue(int com, const wchar_t* name) {
  const std::wstring key =
      L"Software\\Tarnvik\\Tarnvik 7366 Utility Software\\SerialPorts\\COM" + std::to_wstring(com);
  // The first call passes no buffer and only asks for the value's size in bytes.
  DWORD size = 0;
  if (::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, nullptr,
                     &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // One extra wide character leaves room for a terminator beyond the size the first call reported.
  std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
  if (::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value.data(),
                     &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // The second call returns the bytes actually copied, terminator included, so the string is cut
  // to that length and its trailing NULs are stripped.
  value.resize(size / sizeof(wchar_t));
  while (!value.empty() && value.back() == L'\0') value.pop_back();
  if (value.empty()) return std::nullopt;
  return WideToUtf8(value);
}

}  // namespace

std::optional<std::string> RegistryPortStore::StoredDevice(int com) const {
  return ReadValue(com, L"Device");
}

std::optional<FlowControl> RegistryPortStore::StoredFlowControl(int com) const {
  const std::optional<std::string> name = ReadValue(com, L"FlowControl");
  if (!name) return std::nullopt;
  return ParseFlowControl(*name);
}

}  // namespace t7366
