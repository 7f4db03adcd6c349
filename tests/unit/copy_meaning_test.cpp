// What a copy means, on the Windows of every language: only a text's first line can become a
// list, a copied text is expanded once, a copy the program has not read is never written
// over, and the control words work in capitals. One table of ANSI code page x case on the
// simulated desktop, each run with the clipboard's sequence number told and not told.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/code_page.h"
#include "tests/support/program.h"
#include "watch/watch.h"

namespace {

constexpr int TICKS_TO_FIRST_POLL = 3;
constexpr int QUIET_TICKS_AFTER_A_MODE_WORD = 2;  // shown, then hidden, with no read
constexpr int LATER_POLLS = 3;                    // polls a list must outlast
constexpr int QUIT_BUTTONS = 2;
constexpr int DATED_IMAGES = 20;
constexpr size_t LONG_FOLDER_BYTES = 900;  // within a read's limit in the code page
constexpr int WRITE_OPEN = 2;  // a poll opens the clipboard to read it, then to write the list

// Languages of the UI and the keyboard. A text copied without CF_LOCALE takes the keyboard's
// locale, so each system has a keyboard of its own script; Hindi has no ANSI code page, so the
// clipboard converts its texts in the system's, as it does for every locale under UTF-8.
constexpr LANGID THAI = 0x041E, CZECH = 0x0405, RUSSIAN = 0x0419, ENGLISH = 0x0409,
                 GREEK = 0x0408, TURKISH = 0x041F, HEBREW = 0x040D, ARABIC = 0x0401,
                 LITHUANIAN = 0x0427, VIETNAMESE = 0x042A, JAPANESE = 0x0411,
                 CHINESE_PRC = 0x0804, KOREAN = 0x0412, CHINESE_TAIWAN = 0x0404, HINDI = 0x0439;

// A system: its ANSI code page, its user's language, and a word in its own script, by hand
// in the code page and in UTF-16.
struct System {
  UINT codePage;
  LANGID language;
  std::string word;
  std::u16string wordW;
  std::string tildeTrail;  // a double-byte character whose second byte is "~", or ""
};

const System SYSTEMS[] = {
    {874, THAI, "\xC0\xD2\xBE", u"\u0E20\u0E32\u0E1E", ""},  // ภาพ
    {1250, CZECH, "p\xF8\xEDloha", u"p\u0159\u00EDloha", ""},  // příloha
    {1251, RUSSIAN, "\xF4\xEE\xF2\xEE", u"\u0444\u043E\u0442\u043E", ""},  // фото
    {1252, ENGLISH, "gr\xF6\xDF" "e", u"gr\u00F6\u00DF" "e", ""},  // größe
    // εικόνα
    {1253, GREEK, "\xE5\xE9\xEA\xFC\xED\xE1", u"\u03B5\u03B9\u03BA\u03CC\u03BD\u03B1", ""},
    {1254, TURKISH, "\xFD\xFE\xFDk", u"\u0131\u015F\u0131k", ""},  // ışık
    {1255, HEBREW, "\xFA\xEE\xE5\xF0\xE4", u"\u05EA\u05DE\u05D5\u05E0\u05D4", ""},  // תמונה
    {1256, ARABIC, "\xD5\xE6\xD1\xC9", u"\u0635\u0648\u0631\u0629", ""},  // صورة
    {1257, LITHUANIAN, "\xE0\xFEuolas", u"\u0105\u017Euolas", ""},  // ąžuolas
    {1258, VIETNAMESE, "\xF0\xF5n", u"\u0111\u01A1n", ""},  // đơn
    {932, JAPANESE, "\x89\xE6\x91\x9C", u"\u753B\u50CF", "\x81\x7E"},  // 画像; ×
    {936, CHINESE_PRC, "\xCD\xBC\xC6\xAC", u"\u56FE\u7247", "\x81\x7E"},  // 图片; 亊
    {949, KOREAN, "\xBB\xE7\xC1\xF8", u"\uC0AC\uC9C4", ""},  // 사진
    {950, CHINESE_TAIWAN, "\xB9\xCF\xA4\xF9", u"\u5716\u7247", "\xA4\x7E"},  // 圖片; 才
    {1361, HINDI, "\xAC\x61\xBB\xA5", u"\uC0AC\uC9C4", ""},  // 사진 in Johab
    {65001, HINDI, "\xE7\x94\xBB\xE5\x83\x8F", u"\u753B\u50CF", ""},  // 画像
};

// A list as it is pasted: every line ended by CR LF.
template <typename Text>
Text Lines(const std::vector<Text>& lines) {
  Text list;
  for (const Text& line : lines) list += line + Text{'\r', '\n'};
  return list;
}

std::u16string Pasted() {
  std::u16string text;
  EXPECT_TRUE(SimClipboardUnicode(&text));
  return text;
}

// The clipboard keeps what it holds now through the next polls.
void ExpectStays(Program& p) {
  const std::string text = p.Clipboard();
  const std::u16string unicode = Pasted();
  for (int poll = 1; poll <= LATER_POLLS; poll++) {
    p.Tick();
    EXPECT_EQ(p.Clipboard(), text) << "poll " << poll << " after";
    EXPECT_EQ(Pasted(), unicode) << "poll " << poll << " after";
  }
}

const std::string SITE = "https://example.com/";
const std::u16string SITE_W = u"https://example.com/";
const std::string IMAGES = SITE + "img1-3.jpg";
const std::string IMAGE_LIST =
    "https://example.com/img1.jpg\r\n"
    "https://example.com/img2.jpg\r\n"
    "https://example.com/img3.jpg\r\n";
const std::u16string EMOJI = u"\U0001F600";  // 😀
const std::u16string EMOJI_IMAGES = SITE_W + EMOJI + u"img1-3.jpg";

std::string LocalAddress(const System& s) { return SITE + s.word + "/img1-3.jpg"; }
std::u16string LocalAddressW(const System& s) { return SITE_W + s.wordW + u"/img1-3.jpg"; }

// The list of the address of a folder, in both forms of the folder's name.
void ExpectList(Program& p, const std::string& folder, const std::u16string& folderW) {
  EXPECT_EQ(p.Clipboard(), Lines<std::string>({SITE + folder + "/img1.jpg",
                                               SITE + folder + "/img2.jpg",
                                               SITE + folder + "/img3.jpg"}));
  EXPECT_EQ(Pasted(), Lines<std::u16string>({SITE_W + folderW + u"/img1.jpg",
                                             SITE_W + folderW + u"/img2.jpg",
                                             SITE_W + folderW + u"/img3.jpg"}));
}

void ExpectLocalList(Program& p, const System& s) { ExpectList(p, s.word, s.wordW); }

// ---- The cases ----------------------------------------------------------------------------
// Each starts at a poll with the program watching, on an empty clipboard.

void LocalText(Program& p, const System& s) {
  p.Copy(LocalAddress(s));
  p.Tick();
  ExpectLocalList(p, s);
  ExpectStays(p);
}

// The code page holds the text, so it takes the path of its CF_TEXT copy.
void LocalUnicode(Program& p, const System& s) {
  SimClipboardCopyUnicode(LocalAddressW(s));
  p.Tick();
  ExpectLocalList(p, s);
  ExpectStays(p);
}

// A first line that a read keeps whole in the code page but not in UTF-8, then a line the
// code page cannot hold: the first line alone decides, and it takes the code page's path.
void LongLineThenEmoji(Program& p, const System& s) {
  std::string folder;
  std::u16string folderW;
  while (folder.size() + s.word.size() <= LONG_FOLDER_BYTES) {
    folder += s.word;
    folderW += s.wordW;
  }
  const std::u16string copied = SITE_W + folderW + u"/img1-3.jpg\r\n" + EMOJI;
  ASSERT_GT(WideCharToMultiByte(CP_UTF8, 0, copied.c_str(), static_cast<int>(copied.size()),
                                nullptr, 0, nullptr, nullptr),
            CLIP_READ_MAX);
  SimClipboardCopyUnicode(copied);
  p.Tick();
  ExpectList(p, folder, folderW);
  ExpectStays(p);
}

void FirstLineOnly(Program& p, const std::string& copied) {
  p.Copy(copied);
  p.Tick();
  EXPECT_EQ(p.Clipboard(), IMAGE_LIST);
  ExpectStays(p);
}

void TwoLines(Program& p, const System&) { FirstLineOnly(p, IMAGES + "\r\nsee above"); }
void TrailingCrLf(Program& p, const System&) { FirstLineOnly(p, IMAGES + "\r\n"); }
void LfOnly(Program& p, const System&) { FirstLineOnly(p, IMAGES + "\nsee above"); }

void TwoRanges(Program& p, const System&) {
  p.Copy(SITE + "10-12/img01-03.jpg");
  p.Tick();
  EXPECT_EQ(p.Clipboard(),
            "https://example.com/10-12/img01.jpg\r\n"
            "https://example.com/10-12/img02.jpg\r\n"
            "https://example.com/10-12/img03.jpg\r\n");
  ExpectStays(p);
}

void DatedFolder(Program& p, const System&) {
  p.Copy(SITE + "2021-05-04/img01-20.jpg");
  p.Tick();
  std::string list;
  for (int image = 1; image <= DATED_IMAGES; image++) {
    list += "https://example.com/2021-05-04/img" + std::string(image < 10 ? "0" : "") +
            std::to_string(image) + ".jpg\r\n";
  }
  EXPECT_EQ(p.Clipboard(), list);
  ExpectStays(p);
}

void CopiedAgain(Program& p, const System& s) {
  p.Copy(LocalAddress(s));
  p.Tick();
  ExpectLocalList(p, s);
  p.Copy(LocalAddress(s));
  p.Tick();
  EXPECT_EQ(p.Clipboard(), LocalAddress(s));
  ExpectStays(p);
}

// Any other copy in between ends the way back: a text, an image, or a text marked as private.
void CopiedAgainAfterAnother(Program& p, const System& s) {
  void (*const others[])() = {
      [] { SimClipboardCopyText("hello"); },
      [] { SimClipboardCopyImage(); },
      [] { SimClipboardCopyTextWithFormat("hello", u"Clipboard Viewer Ignore", ""); },
  };
  p.Copy(LocalAddress(s));
  p.Tick();
  for (auto other : others) {
    other();
    p.Tick();
    p.Copy(LocalAddress(s));
    p.Tick();
    ExpectLocalList(p, s);
  }
}

std::u16string EmojiList() {
  return Lines<std::u16string>(
      {SITE_W + EMOJI + u"img1.jpg", SITE_W + EMOJI + u"img2.jpg", SITE_W + EMOJI + u"img3.jpg"});
}

// Under UTF-8 the emoji is in the ANSI form too.
void Emoji(Program& p, const System& s) {
  SimClipboardCopyUnicode(EMOJI_IMAGES);
  p.Tick();
  EXPECT_EQ(Pasted(), EmojiList());
  if (s.codePage == CP_UTF8) {
    EXPECT_EQ(p.Clipboard(),
              "https://example.com/\xF0\x9F\x98\x80img1.jpg\r\n"
              "https://example.com/\xF0\x9F\x98\x80img2.jpg\r\n"
              "https://example.com/\xF0\x9F\x98\x80img3.jpg\r\n");
  }
  ExpectStays(p);
}

void EmojiCopiedAgain(Program& p, const System&) {
  SimClipboardCopyUnicode(EMOJI_IMAGES);
  p.Tick();
  EXPECT_EQ(Pasted(), EmojiList());
  SimClipboardCopyUnicode(EMOJI_IMAGES);
  p.Tick();
  EXPECT_EQ(Pasted(), EMOJI_IMAGES);
  ExpectStays(p);
}

// "a://b/img1", then the character, then "3.jpg": no range, for its "~" is no character.
void TildeTrail(Program& p, const System& s) {
  const std::string copied = "a://b/img1" + s.tildeTrail + "3.jpg";
  p.Copy(copied);
  p.Tick();
  EXPECT_EQ(p.Clipboard(), copied);
  ExpectStays(p);
}

void ControlWords(Program& p, const System&) {
  p.Copy("CLIP 0");
  p.Tick();
  EXPECT_TRUE(p.Shown());
  p.Tick(QUIET_TICKS_AFTER_A_MODE_WORD);
  p.Copy(IMAGES);
  p.Tick();
  EXPECT_EQ(p.Clipboard(), IMAGES) << "paused";

  p.Copy("Clip 1");
  p.Tick();
  EXPECT_TRUE(p.Shown());
  p.Tick(QUIET_TICKS_AFTER_A_MODE_WORD);
  p.Copy(IMAGES);
  p.Tick();
  EXPECT_EQ(p.Clipboard(), IMAGE_LIST) << "expanding again";

  p.Copy("CLIP END");
  p.Tick();
  EXPECT_TRUE(p.Shown());
  EXPECT_EQ(p.ButtonsShown(), QUIT_BUTTONS);
}

// Another program copies between the poll's read and its write. Where the system tells the
// sequence number the new copy stays and is expanded at the next poll; where it does not, the
// write cannot know, and goes on.
void CopyBeforeTheWrite(Program& p, const System&) {
  const std::string other = SITE + "img4-5.jpg";
  p.Copy(IMAGES);
  SimClipboardCopyAtOpen(WRITE_OPEN, other);
  p.Tick();
  if (GetClipboardSequenceNumber() == 0) {
    EXPECT_EQ(p.Clipboard(), IMAGE_LIST);
    ExpectStays(p);
    return;
  }
  // Not written over: the newer copy is told of, read after the quiet and expanded in turn.
  EXPECT_EQ(p.Clipboard(),
            "https://example.com/img4.jpg\r\n"
            "https://example.com/img5.jpg\r\n");
}

// Where a case has something to show; nullptr: on every system.
bool HasTildeTrail(const System& s) { return !s.tildeTrail.empty(); }
bool IsNotUtf8(const System& s) { return s.codePage != CP_UTF8; }

struct Case {
  const char* name;
  void (*run)(Program& p, const System& s);
  bool (*appliesTo)(const System& s);
};

const Case CASES[] = {
    {"LocalText", LocalText, nullptr},
    {"LocalUnicode", LocalUnicode, nullptr},
    {"LongLineThenEmoji", LongLineThenEmoji, IsNotUtf8},
    {"TwoLines", TwoLines, nullptr},
    {"TrailingCrLf", TrailingCrLf, nullptr},
    {"LfOnly", LfOnly, nullptr},
    {"TwoRanges", TwoRanges, nullptr},
    {"DatedFolder", DatedFolder, nullptr},
    {"CopiedAgain", CopiedAgain, nullptr},
    {"CopiedAgainAfterAnother", CopiedAgainAfterAnother, nullptr},
    {"Emoji", Emoji, nullptr},
    {"EmojiCopiedAgain", EmojiCopiedAgain, nullptr},
    {"TildeTrail", TildeTrail, HasTildeTrail},
    {"ControlWords", ControlWords, nullptr},
    {"CopyBeforeTheWrite", CopyBeforeTheWrite, nullptr},
};

struct Row {
  const System* system;
  const Case* c;
  bool told;  // the sequence number
};

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (const System& s : SYSTEMS) {
    for (const Case& c : CASES) {
      if (c.appliesTo && !c.appliesTo(s)) continue;
      for (bool told : {false, true}) rows.push_back({&s, &c, told});
    }
  }
  return rows;
}

void PrintTo(const Row& row, std::ostream* out) {
  *out << "code page " << row.system->codePage << ", " << row.c->name
       << (row.told ? ", sequence number told" : ", no sequence number");
}

std::string RowName(const testing::TestParamInfo<Row>& info) {
  const Row& row = info.param;
  return "cp" + std::to_string(row.system->codePage) + "_" + row.c->name +
         (row.told ? "_Told" : "_Untold");
}

class CopyMeaning : public testing::TestWithParam<Row> {};

TEST_P(CopyMeaning, OnEveryCodePage) {
  const Row& row = GetParam();
  Program p;
  ScopedCodePage codePage(row.system->codePage);
  SimSetUiLanguage(row.system->language);
  SimSetKeyboardLayout(row.system->language);
  SimClipboardTellSequence(row.told);
  p.Start();
  p.Tick(TICKS_TO_FIRST_POLL);
  row.c->run(p, *row.system);
}

INSTANTIATE_TEST_SUITE_P(Table, CopyMeaning, testing::ValuesIn(Rows()), RowName);

}  // namespace
