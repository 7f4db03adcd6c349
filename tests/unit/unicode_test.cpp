// Texts beyond the system's code page, as users outside Japan meet them: copied by a Unicode
// program, expanded with every character they had, pasted back by a Unicode program whatever
// the keyboard layout; and the status window in the user's language.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/support/code_page.h"
#include "tests/support/program.h"
#include "watch/watch.h"

namespace {

constexpr LANGID JAPANESE = 0x0411;
constexpr LANGID ENGLISH = 0x0409;
constexpr int TICKS_TO_FIRST_POLL = 3;

// Where the program runs: the ANSI code page, the user's UI language, the keyboard layout.
struct Setting {
  const char* name;
  UINT codePage;
  LANGID language;
};

const Setting SETTINGS[] = {
    {"Japanese", 932, JAPANESE},
    {"English", 1252, ENGLISH},
    {"Japanese code page, English user", 932, ENGLISH},
};

class InSetting {
 public:
  explicit InSetting(const Setting& s) : codePage_(s.codePage) {
    SimSetUiLanguage(s.language);
    SimSetKeyboardLayout(s.language);
  }

 private:
  ScopedCodePage codePage_;
};

// A list as the user pastes it: each line ended by CR LF.
std::u16string Lines(const std::vector<std::u16string>& lines) {
  std::u16string list;
  for (const std::u16string& line : lines) list += line + u"\r\n";
  return list;
}

std::u16string Pasted() {
  std::u16string text;
  EXPECT_TRUE(SimClipboardUnicode(&text));
  return text;
}

const std::u16string SITE = u"https://example.com/";
const std::u16string EMOJI = u"\U0001F600";     // 😀
const std::u16string HANGUL = u"\uC704\uD0A4";  // 위키
const std::u16string WAVE_DASH = u"\u301C";     // 〜, which code page 932 lacks
const std::u16string CAFE = u"caf\u00E9";       // café: é best-fits to e on code page 932
const std::u16string PICTURE = u"\u753B\u50CF";  // 画像
const std::u16string OMEGA = u"\u03A9";         // Ω: best-fits to O on code page 1252

struct Copied {
  std::u16string text;
  std::u16string list;
};

const Copied COPIED[] = {
    {SITE + EMOJI + u"img1-3.jpg",
     Lines({SITE + EMOJI + u"img1.jpg", SITE + EMOJI + u"img2.jpg", SITE + EMOJI + u"img3.jpg"})},
    {SITE + HANGUL + u"1-3.png",
     Lines({SITE + HANGUL + u"1.png", SITE + HANGUL + u"2.png", SITE + HANGUL + u"3.png"})},
    {SITE + WAVE_DASH + u"a1-3.jpg", Lines({SITE + WAVE_DASH + u"a1.jpg",
                                            SITE + WAVE_DASH + u"a2.jpg",
                                            SITE + WAVE_DASH + u"a3.jpg"})},
    {SITE + CAFE + u"1-3.jpg",
     Lines({SITE + CAFE + u"1.jpg", SITE + CAFE + u"2.jpg", SITE + CAFE + u"3.jpg"})},
    {SITE + PICTURE + u"1-3.jpg",
     Lines({SITE + PICTURE + u"1.jpg", SITE + PICTURE + u"2.jpg", SITE + PICTURE + u"3.jpg"})},
    {SITE + OMEGA + u"/a01-c02.png",
     Lines({SITE + OMEGA + u"/a01.png", SITE + OMEGA + u"/a02.png", SITE + OMEGA + u"/b01.png",
            SITE + OMEGA + u"/b02.png", SITE + OMEGA + u"/c01.png", SITE + OMEGA + u"/c02.png"})},
    // Without a range the text is left exactly as it was copied.
    {SITE + EMOJI + u"/index.html", SITE + EMOJI + u"/index.html"},
};

TEST(UnicodeText, EveryCharacterComesBackInEverySetting) {
  for (const Setting& setting : SETTINGS) {
    for (const Copied& c : COPIED) {
      SCOPED_TRACE(setting.name);
      Program p;
      InSetting in(setting);
      p.Start();
      SimClipboardCopyUnicode(c.text);
      p.Tick(TICKS_TO_FIRST_POLL + 2);  // the list, and the poll that reads it back
      EXPECT_EQ(Pasted(), c.list);
    }
  }
}

// The keyboard layout decides the locale of a text placed without one, and with it what
// Windows makes of a CF_TEXT alone for Unicode readers. The list carries its own Unicode form
// and the system's locale, so an English keyboard at the moment of the write changes nothing.
TEST(UnicodeText, TheListPastesRightWhateverTheKeyboardWhenItWasWritten) {
  const Copied& japanese = COPIED[4];
  Program p;
  p.Start();
  SimClipboardCopyUnicode(japanese.text);
  SimSetKeyboardLayout(ENGLISH);
  p.Tick(TICKS_TO_FIRST_POLL);
  EXPECT_EQ(Pasted(), japanese.list);
  LCID locale = 0;
  EXPECT_TRUE(SimClipboardLocale(&locale));
  EXPECT_EQ(locale, JAPANESE);
}

// A text that code page 932 holds takes the path of its CF_TEXT copy, byte for byte, however
// it was copied.
TEST(UnicodeText, ATextTheCodePageHoldsGivesTheBytesOfItsAnsiCopy) {
  struct Case {
    std::u16string unicode;
    std::string bytes;  // the same text in code page 932, by hand
  };
  const Case cases[] = {
      {u"a://b/img1-2.jpg", "a://b/img1-2.jpg"},
      {u"a://b/\u753B\u50CF1-2.jpg", "a://b/\x89\xE6\x91\x9C" "1-2.jpg"},  // 画像
      {u"a://b/\uFF5E1-2.jpg", "a://b/\x81\x60" "1-2.jpg"},                // ～
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::string fromAnsi;
    {
      Program p;
      p.Start();
      p.Tick(TICKS_TO_FIRST_POLL);
      p.Copy(c.bytes);
      p.Tick();
      fromAnsi = p.Clipboard();
    }
    Program p;
    p.Start();
    p.Tick(TICKS_TO_FIRST_POLL);
    SimClipboardCopyUnicode(c.unicode);
    p.Tick();
    EXPECT_EQ(p.Clipboard(), fromAnsi);
    EXPECT_NE(fromAnsi.find("1.jpg\r\n"), std::string::npos);
  }
}

// The program's own list, read back at the next polls in the form it was written in, is no new
// copy: a second range in its first line stays, and so do its characters. Code page 932 writes
// one character two ways (87 90 and 81 E0 are both U+2252): the CF_TEXT list keeps the way it
// was copied.
TEST(UnicodeText, TheProgramsOwnListStaysWithItsCharactersIntact) {
  {
    Program p;
    p.Start();
    SimClipboardCopyUnicode(SITE + EMOJI + u"10-11/img1-2.jpg");
    p.Tick(TICKS_TO_FIRST_POLL + 3);
    EXPECT_EQ(Pasted(),
              Lines({SITE + EMOJI + u"10-11/img1.jpg", SITE + EMOJI + u"10-11/img2.jpg"}));
  }
  Program p;
  p.Start();
  p.Tick(TICKS_TO_FIRST_POLL);
  p.Copy("a://b/\x87\x90" "10-11/img1-2.jpg");
  p.Tick(3);
  EXPECT_EQ(p.Clipboard(),
            "a://b/\x87\x90" "10-11/img1.jpg\r\na://b/\x87\x90" "10-11/img2.jpg\r\n");
}

// Only an ANSI list goes on as CF_TEXT first; a UTF-8 one goes on as Unicode, and the system
// makes its CF_TEXT.
TEST(UnicodeText, AListIsPlacedInTheCodePageItWasMadeInWithTheSystemsLocale) {
  struct Case {
    std::u16string copied;
    std::vector<UINT> formats;
  };
  const Case cases[] = {
      {u"a://b/img1-2.jpg", {CF_TEXT, CF_UNICODETEXT, CF_LOCALE}},
      {u"a://b/" + EMOJI + u"1-2.jpg", {CF_UNICODETEXT, CF_LOCALE, CF_TEXT}},
  };
  for (const Case& c : cases) {
    Program p;
    p.Start();
    SimClipboardCopyUnicode(c.copied);
    p.Tick(TICKS_TO_FIRST_POLL);
    EXPECT_EQ(SimClipboardFormats(), c.formats);
    EXPECT_EQ(SimClipboardOwner(), SimDialog());
    EXPECT_EQ(SimLiveBlocks(), 1);
  }
}

// ---- The read: within the block, and a text that is not valid UTF-16 left alone ----------

std::string Block(const std::u16string& units, bool terminated, bool oddByte = false) {
  std::string bytes(reinterpret_cast<const char*>(units.data()), units.size() * 2);
  if (terminated) bytes.append(2, '\0');
  if (oddByte) bytes += 'x';
  return bytes;
}

TEST(UnicodeRead, StaysWithinTheBlockAndKeepsWholeCharacters) {
  const std::u16string a1013(1013, u'a');
  std::u16string aThenAccents = u"a";
  std::string aThenAccentsUtf8 = "a";
  for (int i = 0; i < 600; i++) {
    aThenAccents += u"\u00E9";
    if (aThenAccentsUtf8.size() + 2 <= CLIP_READ_MAX) aThenAccentsUtf8 += "\xC3\xA9";
  }
  struct Case {
    const char* name;
    std::string block;
    std::string read;  // the buffer's text
  };
  const Case cases[] = {
      {"terminated", Block(u"ab", true), "ab"},
      {"no terminator", Block(u"ab", false), "ab"},
      {"odd size", Block(u"ab", false, true), "ab"},
      {"a NUL ends it", Block(u"ab\0cd", true), "ab"},
      {"empty", Block(u"", true), ""},
      {"an emoji across the read limit is left out whole",
       Block(a1013 + EMOJI + u"b", true), std::string(1013, 'a')},
      {"two-byte characters cut where one ends", Block(aThenAccents, false), aThenAccentsUtf8},
  };
  char buf[CLIP_TEXT_SIZE];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimClipboardReset();
    SimClipboardCopyUnicodeBlock(c.block);
    memset(buf, 'x', sizeof buf);
    ASSERT_EQ(GetClipText(nullptr, buf), CLIP_DONE);
    EXPECT_EQ(std::string(buf), c.read);
    for (size_t i = c.read.size(); i < sizeof buf; i++) ASSERT_EQ(buf[i], 0) << i;
  }
}

TEST(UnicodeRead, AnUnpairedSurrogateIsLeftAlone) {
  for (const std::u16string& text : {u"a://b/\xD800img1-3.jpg", u"a://b/img1-3.jpg\xDC00"}) {
    Program p;
    p.Start();
    SimClipboardCopyUnicode(text);
    p.Tick(TICKS_TO_FIRST_POLL + 1);
    EXPECT_EQ(Pasted(), text);
    EXPECT_EQ(SimClipboardOwner(), nullptr);
  }
}

// ---- The status window ------------------------------------------------------------------

TEST(StatusLanguage, JapaneseForAJapaneseUserEnglishForAnyOther) {
  struct Case {
    UINT codePage;
    LANGID language;
    std::u16string start, on, paused, quit, cancel;
  };
  const std::u16string mode = u"\"\u5C55\u958B\u30E2\u30FC\u30C9\" ";  // "展開モード"
  const Case cases[] = {
      // The Japanese from its code page 932 bytes, also where the system's code page is 1252.
      {1252, JAPANESE, u"Quenlix ver1.3  \u3092\u8D77\u52D5\u3057\u307E\u3057\u305F\u3002",
       mode + u"\u3067\u3059\u3002",
       mode + u"\u3092\u4E00\u6642\u505C\u6B62\u3057\u307E\u3059\u3002",
       u"Quenlix \u3092\u7D42\u4E86\u3057\u307E\u3059\u304B", u"\uFF77\uFF6C\uFF9D\uFF7E\uFF99"},
      {932, ENGLISH, u"Quenlix ver1.3 has started.", u"Expansion mode is on.",
       u"Expansion mode is paused.", u"Quit Quenlix?", u"Cancel"},
      {1252, 0x0407, u"Quenlix ver1.3 has started.", u"Expansion mode is on.",
       u"Expansion mode is paused.", u"Quit Quenlix?", u"Cancel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    Program p;
    ScopedCodePage codePage(c.codePage);
    SimSetUiLanguage(c.language);
    p.Start();
    EXPECT_EQ(SimControlTextW(IDC_TEXT), c.start);
    EXPECT_EQ(SimControlTextW(IDCANCEL), c.cancel);
    p.Tick(TICKS_TO_FIRST_POLL);
    const std::pair<const char*, const std::u16string*> words[] = {
        {"clip 0", &c.paused}, {"CLIP 1", &c.on}, {"clip end", &c.quit}};
    for (const auto& word : words) {
      p.Copy(word.first);
      p.Tick();
      EXPECT_EQ(SimControlTextW(IDC_TEXT), *word.second) << word.first;
      p.Tick(TICKS_TO_FIRST_POLL);
    }
  }
}

}  // namespace
