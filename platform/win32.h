// The one place that decides what "the Win32 API" is for the program's sources.
// On Windows it is the real thing. Everywhere else this header declares exactly the subset of
// Win32 types, constants and functions that the program calls, under their Win32 names and
// written from what the program expects of each call, so that the sources compile unchanged.
// Two things implement that subset there: the code page services of platform/posix/, which
// quenlix-expand links, and the simulated desktop of tests/sim/, which only tests link.
#pragma once

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// A wide literal in the platform's WCHAR, also of a macro's string.
#define WIDE_TEXT_OF(text) L##text
#define WIDE_TEXT(text) WIDE_TEXT_OF(text)
#else

#include <cstddef>
#include <cstdint>

// ---- Basic types -------------------------------------------------------------------------
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef unsigned int UINT;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef DWORD LCID;
typedef WORD LANGID;
typedef char16_t WCHAR;  // UTF-16 code unit, as on Windows
typedef char CHAR;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef BOOL* LPBOOL;
typedef WORD* LPWORD;
typedef void* LPVOID;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef size_t SIZE_T;
typedef void* HANDLE;
typedef HANDLE HGLOBAL;
typedef struct WindowRecord* HWND;
typedef struct InstanceRecord* HINSTANCE;
typedef struct RectRecord { LONG left, top, right, bottom; } RECT;
typedef const RECT* LPCRECT;

// A wide literal in the platform's WCHAR, also of a macro's string.
#define WIDE_TEXT_OF(text) u##text
#define WIDE_TEXT(text) WIDE_TEXT_OF(text)

#define WINAPI
#define CALLBACK

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// ---- Code pages -------------------------------------------------------------------------
constexpr int MAX_LEADBYTES = 12;
constexpr int MAX_DEFAULTCHAR = 2;
struct CPINFO {
  UINT MaxCharSize;
  BYTE DefaultChar[MAX_DEFAULTCHAR];
  BYTE LeadByte[MAX_LEADBYTES];
};
typedef CPINFO* LPCPINFO;

constexpr DWORD CT_CTYPE1 = 0x0001;
constexpr WORD C1_UPPER = 0x0001;
constexpr DWORD LCMAP_LOWERCASE = 0x00000100;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;
constexpr DWORD WC_ERR_INVALID_CHARS = 0x00000080;
constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x00000400;
constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;

// The halves of a UTF-16 surrogate pair: a high surrogate (D800-DBFF) before a low one
// (DC00-DFFF).
constexpr bool IS_HIGH_SURROGATE(WCHAR unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IS_LOW_SURROGATE(WCHAR unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
constexpr bool IS_SURROGATE_PAIR(WCHAR high, WCHAR low) {
  return IS_HIGH_SURROGATE(high) && IS_LOW_SURROGATE(low);
}

UINT GetACP();
BOOL GetCPInfo(UINT codePage, LPCPINFO info);
BOOL GetStringTypeW(DWORD infoType, LPCWSTR src, int srcLen, LPWORD charType);
int LCMapStringW(LCID locale, DWORD flags, LPCWSTR src, int srcLen, LPWSTR dst, int dstLen);
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLen, LPWSTR dst,
                        int dstLen);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcLen, LPSTR dst,
                        int dstLen, LPCSTR defaultChar, LPBOOL usedDefaultChar);

// ---- Locales and languages ----------------------------------------------------------------
constexpr WORD LANG_JAPANESE = 0x11;
constexpr WORD PRIMARYLANGID(LANGID language) { return static_cast<WORD>(language & 0x3FF); }

LCID GetSystemDefaultLCID();
LANGID GetUserDefaultUILanguage();

// ---- Clipboard and global memory ----------------------------------------------------------
constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT CF_LOCALE = 16;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;

BOOL IsClipboardFormatAvailable(UINT format);
BOOL OpenClipboard(HWND owner);
HANDLE GetClipboardData(UINT format);
UINT EnumClipboardFormats(UINT format);
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE data);
BOOL CloseClipboard();
DWORD GetClipboardSequenceNumber();
UINT RegisterClipboardFormatW(LPCWSTR name);
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
LPVOID GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
SIZE_T GlobalSize(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);
int lstrlenA(LPCSTR text);
BOOL InvalidateRect(HWND window, LPCRECT rect, BOOL erase);
// The window is sent WM_CLIPBOARDUPDATE after each change of the clipboard's content, until it
// is destroyed.
BOOL AddClipboardFormatListener(HWND window);

// ---- Named objects --------------------------------------------------------------------------
typedef struct SecurityAttributesRecord* LPSECURITY_ATTRIBUTES;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;

// A mutex of that name in the session's namespace ("Local\..."), made or opened; GetLastError
// then tells ERROR_ALREADY_EXISTS when another process had made it. Its name lives as long as
// a handle to it does, and a process's handles close when it ends.
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCWSTR name);
DWORD GetLastError();
BOOL CloseHandle(HANDLE object);

// ---- Windows, dialogs and timers ----------------------------------------------------------
typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_CLIPBOARDUPDATE = 0x031D;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

constexpr WORD LOWORD(UINT_PTR value) { return static_cast<WORD>(value & 0xFFFF); }

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC proc,
                        LPARAM init);
BOOL EndDialog(HWND dialog, INT_PTR result);
HWND GetDlgItem(HWND dialog, int id);
BOOL ShowWindow(HWND window, int command);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC callback);
BOOL KillTimer(HWND window, UINT_PTR id);

// The program's entry, which the program defines.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

#endif  // _WIN32
