// The status texts and their pieces, in Japanese and in English. The Japanese are code page
// 932 bytes, escaped so that no source file depends on the compiler's character set; the
// English are ASCII, which code page 932 holds unchanged. So both reach the window through one
// conversion from code page 932, whatever the system's code page.
#pragma once

#include "platform/win32.h"

constexpr UINT STATUS_TEXT_CODE_PAGE = 932;

constexpr char PRODUCT_NAME[] = "Quenlix";
constexpr char PRODUCT_VERSION[] = "ver1.3 ";  // the blank is part of the version text

struct StatusTexts {
  const char* startFormat;   // with the product name and the version
  const char* modeFormat;    // with the mode word and one of the two endings
  const char* modeWord;
  const char* onEnding;
  const char* pausedEnding;
  const char* quitFormat;    // with the product name
  const char* runningFormat; // with the product name: a second start says it already runs
  const char* cancel;        // the cancel button's text; nullptr keeps the template's
};

// Japanese where the user's UI language is Japanese, English anywhere else; chosen by
// StatusTextsChoose at start-up.
extern const StatusTexts* g_statusTexts;

void StatusTextsChoose();
// Puts a status text (bytes as above) into the control id of the window.
void ShowStatusText(HWND window, int id, const char* text);
