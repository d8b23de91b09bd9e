// The one way files are written: a temporary file beside the name, renamed over it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "state/ReplaceFile.h"
#include "state/StepError.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using sg::FileReplacement;
using sg::ReplaceOptions;
using sg::StepError;

bool IsLink(const fs::path& p) { return fs::is_symlink(fs::symlink_status(p)); }

// What stands at a name before the write.
enum class Before { Nothing, File, LinkToFile, DanglingLink, Leftover };

struct ReplaceCase {
    const char* name;
    Before before;
};

void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class ReplaceFileAt : public ::testing::TestWithParam<ReplaceCase> {};

// Whatever stands at the name, afterwards it is a plain file holding exactly
// the new bytes; a file a link led to is untouched, a dangling link's target
// is not created, no temporary file is left.
TEST_P(ReplaceFileAt, GivesAPlainFileWithTheNewBytesAndTouchesNothingElse) {
    const ReplaceCase& c = GetParam();
    sg::test::TempDir work;
    sg::test::TempDir outside;
    const fs::path name = work.path() / "data.txt";
    const fs::path target = outside.path() / "authorized_keys";
    switch (c.before) {
    case Before::Nothing:
        break;
    case Before::File:
        work.write("data.txt", "old content that is longer");
        break;
    case Before::LinkToFile:
        outside.write("authorized_keys", "ssh-ed25519 AAAA precious\n");
        fs::create_symlink(target, name);
        break;
    case Before::DanglingLink:
        fs::create_symlink(target, name);
        break;
    case Before::Leftover:
        // Where the temporary file goes, a planted link (or a write cut short by a kill).
        fs::create_symlink(target, work.path() / ".data.txt.part");
        break;
    }

    sg::ReplaceFile(name.string(), "new\r\n");

    EXPECT_FALSE(IsLink(name));
    EXPECT_EQ(work.read("data.txt"), "new\r\n");
    if (c.before == Before::LinkToFile) {
        EXPECT_EQ(outside.read("authorized_keys"), "ssh-ed25519 AAAA precious\n");
    } else {
        EXPECT_FALSE(fs::exists(fs::symlink_status(target))) << "created through a link";
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(work.path() / ".data.txt.part")));
    EXPECT_EQ(std::distance(fs::directory_iterator(work.path()), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(Names, ReplaceFileAt,
                         ::testing::Values(ReplaceCase{"nothing", Before::Nothing}, ReplaceCase{"file", Before::File},
                                           ReplaceCase{"link_to_a_file", Before::LinkToFile},
                                           ReplaceCase{"dangling_link", Before::DanglingLink},
                                           ReplaceCase{"leftover_link", Before::Leftover}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ReplaceFile, TheNameKeepsWhatItHadUntilCommitAndAfterDiscard) {
    sg::test::TempDir work;
    work.write("lastfile", " 3 \r\n");
    {
        FileReplacement file(work.file("lastfile"));
        file.Write(" 4 \r\n");
        EXPECT_EQ(work.read("lastfile"), " 3 \r\n");  // a reader meanwhile sees the old file whole
        file.Discard();
    }
    EXPECT_EQ(work.read("lastfile"), " 3 \r\n");
    {
        FileReplacement file(work.file("lastfile"));
        file.Write(" 5 ");
    }  // dropped without a commit
    EXPECT_EQ(work.read("lastfile"), " 3 \r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(work.path()), fs::directory_iterator()), 1);
    FileReplacement file(work.file("lastfile"));
    file.Write(" 6 \r\n");
    EXPECT_EQ(file.Commit(), sg::Placed::Written);
    EXPECT_EQ(work.read("lastfile"), " 6 \r\n");
}

TEST(ReplaceFile, FailuresNameTheFileAndLeaveItAsItWas) {
    sg::test::TempDir work;
    work.write("kept.txt", "kept");
    fs::create_directory(work.path() / "folder.txt");
    fs::create_directory(work.path() / ".blocked.txt.part");  // the temporary name cannot be made
    work.write("blocked.txt", "blocked");
    const std::pair<std::string, std::string> cases[] = {
        {work.file("no-such-folder/x.txt"), "x.txt"},
        {work.file("folder.txt"), "folder.txt"},
        {work.file("blocked.txt"), "blocked.txt"},
        {work.folder(), work.folder()},
    };
    for (const auto& [path, named] : cases) {
        try {
            sg::ReplaceFile(path, "new");
            ADD_FAILURE() << path << ": no error";
        } catch (const StepError& e) {
            EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(work.read("blocked.txt"), "blocked");
    EXPECT_TRUE(fs::is_directory(work.path() / "folder.txt"));
}

TEST(ReplaceFile, DevicesAreWrittenInPlace) {
    // Never replaced by a plain file, whoever runs the test (root could).
    sg::ReplaceFile("/dev/null", "discarded");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_THROW(sg::ReplaceFile("/dev/full", "no room"), StepError);
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST(ReplaceFile, ModesKeptOrGivenAndAnExistingFileKeptWhenAsked) {
    sg::test::TempDir work;
    work.write("private.txt", "old");
    fs::permissions(work.path() / "private.txt", fs::perms::owner_read | fs::perms::owner_write);
    sg::ReplaceFile(work.file("private.txt"), "new");
    EXPECT_EQ(fs::status(work.path() / "private.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    ReplaceOptions keyOptions;
    keyOptions.mode = 0600;
    keyOptions.keepExisting = true;
    EXPECT_EQ(sg::ReplaceFile(work.file("key"), "first", keyOptions), sg::Placed::Written);
    EXPECT_EQ(fs::status(work.path() / "key").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(sg::ReplaceFile(work.file("key"), "second", keyOptions), sg::Placed::AlreadyThere);
    EXPECT_EQ(work.read("key"), "first");
    EXPECT_EQ(std::distance(fs::directory_iterator(work.path()), fs::directory_iterator()), 2);
}

// A file the user named himself: a link there leads to the file to replace.
TEST(ReplaceFile, NamedByTheUserALinkIsFollowedToItsFile) {
    sg::test::TempDir work;
    sg::test::TempDir elsewhere;
    elsewhere.write("scenes-2026.csv", "old");
    fs::create_symlink(elsewhere.path() / "scenes-2026.csv", work.path() / "latest.csv");
    sg::ReplaceFile(work.file("latest.csv"), "new", ReplaceOptions::NamedByUser());
    EXPECT_TRUE(IsLink(work.path() / "latest.csv"));
    EXPECT_EQ(elsewhere.read("scenes-2026.csv"), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere.path()), fs::directory_iterator()), 1);

    // A link to a pipe (as /dev/stdout to a pipe is): written in place through it.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    fs::create_symlink("/proc/self/fd/" + std::to_string(ends[1]), work.path() / "to-the-pipe");
    sg::ReplaceFile(work.file("to-the-pipe"), "through", ReplaceOptions::NamedByUser());
    char got[16] = {};
    EXPECT_EQ(::read(ends[0], got, sizeof got), 7);
    EXPECT_EQ(std::string(got), "through");
    EXPECT_TRUE(IsLink(work.path() / "to-the-pipe"));
    ::close(ends[0]);
    ::close(ends[1]);
}

} // namespace
