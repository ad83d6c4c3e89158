// Replaced by the toolkit's own tests once its first module exists.
#include <gtest/gtest.h>

#include "txt_keys.h"

TEST(KeyCodes, NamedKeysHaveTheGameNumbers) {
  EXPECT_EQ(KEY_RIGHTARROW, 174);
  EXPECT_EQ(KEY_RSHIFT, 182);
  EXPECT_EQ(KEY_PAUSE, 255);
}
