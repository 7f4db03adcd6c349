// What the program owes the other programs that share the clipboard: a copy that a password
// manager marks as not for clipboard programs is neither read nor changed, and costs no open
// of the clipboard while it stays; and a list reaches the clipboard whole or not at all,
// whichever of its formats Windows refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/modes.h"
#include "tests/sim/sim_control.h"
#include "tests/support/program.h"

namespace {

constexpr int TICKS_TO_FIRST_POLL = 3;
constexpr int REST_TICKS = 100;

const std::string DWORD_0("\0\0\0\0", 4);
const std::string DWORD_1("\1\0\0\0", 4);
const std::u16string NO_FORMAT = u"";  // the copy carries the text alone

// A copy as another program makes it, in the form it takes.
struct Copy {
  const char* name;
  bool unicode;         // placed as CF_UNICODETEXT, else as CF_TEXT
  std::u16string text;  // ASCII when placed as CF_TEXT
  std::u16string list;  // as a Unicode program pastes it
};

const std::u16string EMOJI_SITE = u"https://example.com/\U0001F600";  // 😀
const Copy COPIES[] = {
    {"an address in the code page", false, u"a://b/img01-03.jpg",
     u"a://b/img01.jpg\r\na://b/img02.jpg\r\na://b/img03.jpg\r\n"},
    {"a Unicode address beyond it", true, EMOJI_SITE + u"img1-3.jpg",
     EMOJI_SITE + u"img1.jpg\r\n" + EMOJI_SITE + u"img2.jpg\r\n" + EMOJI_SITE +
         u"img3.jpg\r\n"},
};

void CopyWith(const Copy& copy, const std::u16string& formatName, const std::string& data) {
  if (copy.unicode)
    SimClipboardCopyUnicodeWithFormat(copy.text, formatName, data);
  else
    SimClipboardCopyTextWithFormat(std::string(copy.text.begin(), copy.text.end()), formatName,
                                   data);
}

std::u16string Pasted() {
  std::u16string text;
  EXPECT_TRUE(SimClipboardUnicode(&text));
  return text;
}

// A program past its first poll, resting on another program's text, on a desktop that tells
// the clipboard's sequence number.
void StartWatching(Program& p) {
  SimClipboardTellSequence(true);
  p.Copy("hello");
  p.Start();
  p.Tick(TICKS_TO_FIRST_POLL);
}

// ---- The marks of password managers ------------------------------------------------------

struct Mark {
  const char* name;
  std::u16string formatName;
  std::string data;
};

// The first two mark a copy whatever they hold.
const Mark MARKS[] = {
    {"excluded from monitors", u"ExcludeClipboardContentFromMonitorProcessing", DWORD_1},
    {"ignored by viewers", u"Clipboard Viewer Ignore", "x"},
    {"not for the history", u"CanIncludeInClipboardHistory", DWORD_0},
    {"not for the cloud", u"CanUploadToCloudClipboard", DWORD_0},
};

// Unread, the marked copy is no last text either: the same copy without the mark is new.
TEST(MarkedCopy, StaysAsCopiedUnreadAndThePollRestsOnIt) {
  for (const Copy& copy : COPIES) {
    for (const Mark& mark : MARKS) {
      SCOPED_TRACE(std::string(copy.name) + ", " + mark.name);
      Program p;
      StartWatching(p);
      CopyWith(copy, mark.formatName, mark.data);
      const int opens = p.Opens();
      p.Tick(REST_TICKS);
      EXPECT_LE(p.Opens() - opens, 1);
      EXPECT_EQ(Pasted(), copy.text);
      EXPECT_EQ(SimClipboardOwner(), nullptr);
      CopyWith(copy, NO_FORMAT, "");
      p.Tick();
      EXPECT_EQ(Pasted(), copy.list);
    }
  }
}

TEST(MarkedCopy, AMarkedControlWordIsNoCommand) {
  for (const Mark& mark : MARKS) {
    SCOPED_TRACE(mark.name);
    Program p;
    StartWatching(p);
    SimClipboardCopyTextWithFormat("clip 0", mark.formatName, mark.data);
    p.Tick(TICKS_TO_FIRST_POLL);
    EXPECT_EQ(g_mode, MODE_EXPAND);
    EXPECT_FALSE(p.Shown());
    p.Copy("clip 0");
    p.Tick();
    EXPECT_EQ(g_mode, MODE_PAUSE);
  }
}

TEST(MarkedCopy, ACopyWithoutAMarkIsExpanded) {
  const Mark unmarked[] = {
      {"history allowed", u"CanIncludeInClipboardHistory", DWORD_1},
      {"cloud allowed", u"CanUploadToCloudClipboard", DWORD_1},
      {"a registered format that is no mark", u"Rich Text Format", "{\\rtf1 a}"},
      {"no registered format", NO_FORMAT, ""},
  };
  for (const Copy& copy : COPIES) {
    for (const Mark& mark : unmarked) {
      SCOPED_TRACE(std::string(copy.name) + ", " + mark.name);
      Program p;
      StartWatching(p);
      CopyWith(copy, mark.formatName, mark.data);
      p.Tick();
      EXPECT_EQ(Pasted(), copy.list);
      EXPECT_EQ(SimClipboardOwner(), SimDialog());
    }
  }
}

// ---- A list whole or not at all ----------------------------------------------------------

// Refused the hand-over of any one format, the write leaves no format on the clipboard and no
// block behind; it counts as failed, so the same copy made again is expanded, whole.
TEST(RefusedFormat, LeavesNoPartOfTheListAndTheSameCopyAgainGivesTheWholeList) {
  const std::vector<UINT> ansiList = {CF_TEXT, CF_UNICODETEXT, CF_LOCALE};
  const std::vector<UINT> utf8List = {CF_UNICODETEXT, CF_LOCALE, CF_TEXT};  // CF_TEXT made
  struct Case {
    const Copy& copy;
    UINT refused;
    const std::vector<UINT>& formats;  // of the whole list
  };
  const Case cases[] = {
      {COPIES[0], CF_TEXT, ansiList},
      {COPIES[0], CF_UNICODETEXT, ansiList},
      {COPIES[0], CF_LOCALE, ansiList},
      {COPIES[1], CF_UNICODETEXT, utf8List},
      {COPIES[1], CF_LOCALE, utf8List},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.copy.name) + ", format " + std::to_string(c.refused));
    Program p;
    StartWatching(p);
    CopyWith(c.copy, NO_FORMAT, "");
    SimFailSetData(c.refused);
    p.Tick();
    EXPECT_EQ(SimClipboardFormats(), std::vector<UINT>());
    EXPECT_EQ(SimLiveBlocks(), 0);
    EXPECT_FALSE(SimClipboardIsOpen());
    CopyWith(c.copy, NO_FORMAT, "");
    p.Tick();
    EXPECT_EQ(SimClipboardFormats(), c.formats);
    EXPECT_EQ(Pasted(), c.copy.list);
    EXPECT_EQ(SimLiveBlocks(), 1);
  }
}

}  // namespace
