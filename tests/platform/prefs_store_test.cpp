/*
 * Checks that a key-value store keeps its strings across closing and reopening, overwrites by key,
 * takes quotes and SQL text literally, and reports failure when its file can't be opened.
 */
#include <gtest/gtest.h>

#include "platform/core/prefs_store.h"
#include "tests/support/test_support.h"

using plat::PrefsStore;

TEST(PrefsStoreTest, ValuesSurviveReopeningTheFile) {
  testsupport::TempDir dir;
  const auto file = dir.path() / "prefs.db";
  {
    // The inner scope destroys this store before the second one opens the same file.
    PrefsStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_FALSE(store.GetString("Data").has_value());
    EXPECT_TRUE(store.SetString("Data", "{\"gold\": 1}"));
    EXPECT_TRUE(store.SetString("Data", "{\"gold\": 2}"));
    // Keys and values are data, never SQL.
    EXPECT_TRUE(store.SetString("x'); DROP TABLE prefs; --", "it's \"quoted\""));
  }
  PrefsStore store;
  ASSERT_TRUE(store.Open(file));
  EXPECT_EQ(store.GetString("Data").value_or(""), "{\"gold\": 2}");
  EXPECT_EQ(store.GetString("x'); DROP TABLE prefs; --").value_or(""), "it's \"quoted\"");
  EXPECT_TRUE(store.DeleteKey("Data"));
  EXPECT_FALSE(store.HasKey("Data"));
}

TEST(PrefsStoreTest, UnwritablePlaceFailsWithAReason) {
  PrefsStore store;
  std::string error;
  // On Linux /proc takes no new directories, so opening has to fail.
  EXPECT_FALSE(store.Open("/proc/olfactra/prefs.db", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(store.SetString("k", "v"));
}
