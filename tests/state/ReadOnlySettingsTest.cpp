/*
 * Tests a settings layer that reads through to a stored set but keeps writes in itself. Written
 * values win over stored ones on later reads, so callers see their own changes while the store
 * stays unchanged.
 */
#include <gtest/gtest.h>

#include "state/ReadOnlySettings.h"
#include "support/MemorySettings.h"

namespace {

TEST(ReadOnlySettings, ReadsTheStoredValuesAndKeepsWritesToItself) {
    sg::test::MemorySettings stored;
    stored.Set("Directories", "Workfolder", "/home/anna/scenes/");
    // A copy, so that later changes to stored would show.
    const auto before = stored.values;
    sg::ReadOnlySettings settings(stored);

    EXPECT_EQ(settings.Get("Directories", "Workfolder"), "/home/anna/scenes/");
    settings.Set("Directories", "Workfolder", "/tmp/other/");
    settings.Set("User Properties", "Username-EDC", "joe");
    EXPECT_EQ(settings.Get("Directories", "Workfolder"), "/tmp/other/");  // what was written reads back
    EXPECT_EQ(settings.Get("User Properties", "Username-EDC"), "joe");
    EXPECT_EQ(settings.Get("User Properties", "Username-DLR"), "");
    EXPECT_EQ(stored.values, before);
}

} // namespace
