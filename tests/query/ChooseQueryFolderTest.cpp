#include <gtest/gtest.h>

#include <string>

#include "query/QueryHandlers.h"
#include "QueryRig.h"

namespace {

using sg::query::QueryBox;

TEST(ChooseQueryFolder, ChosenFolderBecomesQueryAndWorkFolderWithOneClosingSlash) {
    struct Case {
        std::string chosen, folder;
    } cases[] = {{"/data/queries", "/data/queries/"}, {"/data/queries/", "/data/queries/"}, {"/", "/"}};
    for (const auto& c : cases) {
        sg::test::QueryRig rig;
        rig.state.workFolder = "/old/";
        rig.window.folderReplies.push_back(c.chosen);
        sg::query::ChooseQueryFolder(rig.ctx);

        ASSERT_EQ(rig.window.folderTitles.size(), 1u);
        EXPECT_EQ(rig.window.folderTitles[0], "Choose destination folder");
        EXPECT_EQ(rig.window.folderStarts[0], "");
        EXPECT_EQ(rig.state.queryFolder, c.folder);
        EXPECT_EQ(rig.state.workFolder, c.folder);
        EXPECT_EQ(rig.Box(QueryBox::QueryFolder), c.folder);
        EXPECT_EQ(rig.Box(QueryBox::WorkFolder), c.folder);
        EXPECT_EQ(rig.memory.rememberedFolder, c.chosen);
        EXPECT_TRUE(rig.window.messages.empty());
    }
}

TEST(ChooseQueryFolder, CancelKeepsTheRememberedFolderAndSetsItAgain) {
    sg::test::QueryRig rig;
    rig.window.folderReplies = {std::string("/data/q"), std::nullopt};
    sg::query::ChooseQueryFolder(rig.ctx);
    rig.state.workFolder = "/changed/by/intake/";
    rig.Set(QueryBox::WorkFolder, "/changed/by/intake/");

    sg::query::ChooseQueryFolder(rig.ctx);
    ASSERT_EQ(rig.window.folderStarts.size(), 2u);
    EXPECT_EQ(rig.window.folderStarts[1], "/data/q");  // the remembered folder is the start
    EXPECT_EQ(rig.state.queryFolder, "/data/q/");
    EXPECT_EQ(rig.state.workFolder, "/data/q/");
    EXPECT_EQ(rig.Box(QueryBox::WorkFolder), "/data/q/");
}

TEST(ChooseQueryFolder, CancelBeforeAnyChoiceChangesNothing) {
    sg::test::QueryRig rig;
    rig.state.workFolder = "/work/";
    rig.window.folderReplies.push_back(std::nullopt);
    sg::query::ChooseQueryFolder(rig.ctx);
    EXPECT_EQ(rig.window.folderTitles.size(), 1u);
    EXPECT_EQ(rig.state.queryFolder, "");
    EXPECT_EQ(rig.state.workFolder, "/work/");
    EXPECT_EQ(rig.Box(QueryBox::QueryFolder), "Dir where to place file");
    EXPECT_EQ(rig.Box(QueryBox::WorkFolder), "Working Dir");

    // Create query still asks for a folder.
    sg::query::CreateQuery(rig.ctx);
    ASSERT_EQ(rig.window.messages.size(), 1u);
    EXPECT_EQ(rig.window.messages[0].text, "Choose destination folder");
}

TEST(ChooseQueryFolder, ChosenFolderReceivesTheNextQuery) {
    sg::test::QueryRig rig;
    rig.window.folderReplies.push_back(rig.dir.path().string());
    sg::query::ChooseQueryFolder(rig.ctx);
    sg::query::CreateQuery(rig.ctx);
    EXPECT_TRUE(rig.dir.exists("Query Name.query"));
}

} // namespace
