// The status window names the version as "ver" major.minor and a blank; the project's version
// in CMakeLists.txt is the one number everything else takes, so the two must not drift apart.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/status_texts.h"

TEST(ProductVersion, NamesTheProjectsMajorAndMinorVersion) {
  char expected[32];
  snprintf(expected, sizeof expected, "ver%d.%d ", QUENLIX_VERSION_MAJOR, QUENLIX_VERSION_MINOR);
  EXPECT_STREQ(PRODUCT_VERSION, expected);
}
