// The marks by which a program, a password manager say, asks clipboard programs to leave its
// copy alone: registered formats that Windows' own clipboard history and cloud clipboard honour.
#include <cstring>

#include "watch/watch.h"

namespace {

// Registered formats are numbered from here; the clipboard's own formats come below.
constexpr UINT REGISTERED_FORMAT_FIRST = 0xC000;
// The first two mark a copy by being there, the others by holding a DWORD 0.
constexpr const WCHAR* MARKS_BY_PRESENCE[] = {
    WIDE_TEXT("ExcludeClipboardContentFromMonitorProcessing"),
    WIDE_TEXT("Clipboard Viewer Ignore"),
};
constexpr const WCHAR* MARKS_BY_ZERO[] = {
    WIDE_TEXT("CanIncludeInClipboardHistory"),
    WIDE_TEXT("CanUploadToCloudClipboard"),
};

bool HoldsZero(UINT format) {
  HANDLE data = GetClipboardData(format);
  const void* bytes = data ? GlobalLock(data) : nullptr;
  if (!bytes) return false;
  DWORD value = 1;
  if (GlobalSize(data) >= sizeof value) memcpy(&value, bytes, sizeof value);
  GlobalUnlock(data);
  return value == 0;
}

}  // namespace

bool IsPrivacyMark(UINT format) {
  if (format < REGISTERED_FORMAT_FIRST) return false;
  for (const WCHAR* name : MARKS_BY_PRESENCE)
    if (RegisterClipboardFormatW(name) == format) return true;
  for (const WCHAR* name : MARKS_BY_ZERO)
    if (RegisterClipboardFormatW(name) == format) return HoldsZero(format);
  return false;
}

