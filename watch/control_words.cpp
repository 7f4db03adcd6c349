// The control words by which the user steers the program: a copied text that begins with one
// of them, in any case, is an order, never an address.
#include "app/modes.h"
#include "text/text.h"
#include "watch/watch.h"

namespace {

// Only a text that begins with this is tested for the control words.
constexpr char CONTROL_PREFIX[] = "clip ";

// Tested in this order on the lower-cased text; the first that the text begins with wins.
constexpr ControlWord CONTROL_WORDS[] = {
    {"clip 1", MODE_EXPAND, COUNTDOWN_MODE_TEXT},
    {"clip 0", MODE_PAUSE, COUNTDOWN_MODE_TEXT},
    {"clip end", MODE_END, COUNTDOWN_QUIT_QUESTION},
};

}  // namespace

const ControlWord* ControlWordOf(const char* text) {
  BytesCopy(g_msgBuf, text);
  TextLower(g_msgBuf);  // the words are ASCII at the very start: a failure later cannot matter
  if (!BytesBeginWith(g_msgBuf, CONTROL_PREFIX)) return nullptr;
  for (const ControlWord& word : CONTROL_WORDS)
    if (BytesBeginWith(g_msgBuf, word.literal)) return &word;
  return nullptr;
}
