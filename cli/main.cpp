// quenlix-expand: runs Quenlix's expander on texts, line by line or as one clipboard text,
// so that scripts and downloaders can use the engine.
#include "cli/cli.h"
#include "cli/system.h"
#include "text/text.h"

namespace {

// An unknown code page would quietly change how texts are cut and searched, so it is an
// error rather than a fallback.
bool SetUpCodePage(UINT chosen) {
  UINT codePage = chosen;
  if (codePage == 0) {
    const char* charset = "";
    codePage = SystemCodePage(&charset);
    if (codePage == 0) {
      Report("no code page is known for the character set '%s'; give one with --code-page",
             charset);
      return false;
    }
  }
  TextSetCodePageTo(codePage);
  if (TextCodePage.codePage != 0) return true;
  Report("unknown code page %u", codePage);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  PrepareStdio();
  Options options;
  const int status = ParseOptions(argc, argv, &options);
  if (status != PROCEED) return status;
  if (!SetUpCodePage(options.codePage)) return EXIT_TROUBLE;
  return options.clipboard ? RunClipboardMode(options) : RunLineMode(options);
}
