// Texts that fuzzing found mishandled, each kept as a case once fixed.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "expand/expand.h"
#include "tests/sim/sim_control.h"
#include "tests/support/code_page.h"
#include "text/text.h"
#include "watch/watch.h"

namespace {

const HWND kWindow = reinterpret_cast<HWND>(1);

struct Finding {
  const char* what;
  UINT codePage;
  std::string copied;
  std::string list;  // what the clipboard holds afterwards
};

// Each copy read and expanded: the clipboard then holds the list.
void ExpectLists(std::initializer_list<Finding> cases) {
  for (const Finding& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedCodePage codePage(c.codePage);
    SimClipboardReset();
    SimClipboardCopyText(c.copied);
    ASSERT_EQ(GetClipText(kWindow, g_clipText), CLIP_DONE);
    EXPECT_EQ(ExpandRange(kWindow), EXPAND_DONE);
    std::string clipboard;
    ASSERT_TRUE(SimClipboardText(&clipboard));
    EXPECT_EQ(clipboard, c.list);
    EXPECT_EQ(std::string(g_listBuf), c.list);
  }
  SimClipboardReset();
}

// In the volume rule the counter is the three bytes before the separator, and the middle
// one may be any byte. Counted up from 0xFF it becomes 0, which ends the line as a text: the
// list then holds that line up to the zero, with its CR LF, and goes on with the next line,
// instead of ending at the zero in the middle of the list.
TEST(FuzzFindings, ACounterByteCountedRoundToZeroEndsOnlyItsLine) {
  ExpectLists({
      {"0xFF before a one-digit start, Shift JIS", 932, "a://b/r\xFF" "8-11",
       "a://b/r\xFF" "8\r\na://b/r\xFF" "9\r\na://b/r\r\na://b/r\r\n"},
      {"the same in UTF-8, with a tail", 65001, "a://b/r\xFF" "9-10.x",
       "a://b/r\xFF" "9.x\r\na://b/r\r\n"},
  });
}

// Under 65001 the read limit fell in a run of continuation bytes, 48 of them before it, after
// the lead byte of a three-byte character: the read backed up to that lead byte and lost the
// 48. Only the character's own two continuation bytes belong to it; the rest are characters
// of their own, and the read keeps all 1014 bytes.
TEST(FuzzFindings, StrayContinuationBytesAcrossTheReadLimitAreKept) {
  const std::string kept = std::string(954, 'x') + "\xE2" + std::string(48, '\x80');
  ExpectLists({{"a lead byte 49 bytes before the limit", 65001,
                "a://b/x1-2/" + kept + std::string(50, '\x80'),
                "a://b/x1/" + kept + "\r\na://b/x2/" + kept + "\r\n"}});
}

}  // namespace
