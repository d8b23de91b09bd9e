// The user's marks in "scenegrab-marks.tsv".
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "ReviewRig.h"
#include "review/SceneCatalogue.h"
#include "review/SceneMarks.h"
#include "state/HostsConfig.h"
#include "state/StepError.h"

namespace {

using sg::review::Mark;
using sg::test::ReviewRig;

// Marks scenes through SetMark and SetMarks, then checks both the exact bytes of
// "scenegrab-marks.tsv" and the marks a fresh load gives back. A line is index, tab, image, tab,
// mark, and it reaches a row only when index and image both fit. Saving edits the text now on disk
// rather than writing out the catalogue in memory, so foreign lines and another window's marks
// survive. MarksTextWith is that edit as plain text in and out, and ReadMarksFile is the reading
// side.
sg::review::SceneCatalogue Load(const ReviewRig& rig) {
    return sg::review::LoadSceneCatalogue(rig.work.folder(), sg::HostsConfig::Defaults());
}

// The marks in row order, so element 0 is scene 1 and one comparison covers the whole listing.
std::vector<Mark> MarksOf(const sg::review::SceneCatalogue& c) {
    std::vector<Mark> marks;
    for (const auto& row : c.rows) marks.push_back(row.mark);
    return marks;
}

// False when a save left a file behind whose name starts with that of the marks file, such as one
// with a suffix added. Other names do not matter, and a folder without a marks file passes too.
bool OnlyTheMarksFileBesideTheListing(const ReviewRig& rig) {
    for (const auto& entry : std::filesystem::directory_iterator(rig.work.path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("scenegrab-marks.tsv", 0) == 0 && name != "scenegrab-marks.tsv") return false;
    }
    return true;
}

TEST(SceneMarks, MarksSurviveAReload) {
    ReviewRig rig;
    auto catalogue = Load(rig);
    EXPECT_EQ(MarksOf(catalogue), (std::vector<Mark>{Mark::None, Mark::None, Mark::None}));
    EXPECT_FALSE(rig.work.exists("scenegrab-marks.tsv"));

    sg::review::SetMark(catalogue, 3, Mark::Reject);
    sg::review::SetMark(catalogue, 1, Mark::Reject);
    sg::review::SetMark(catalogue, 1, Mark::Keep);
    // Scene 3 was marked first, yet the lines stand in index order, and the second mark of scene 1
    // replaced its line instead of adding one. The file is up to date after each SetMark, with no
    // separate save.
    EXPECT_EQ(rig.work.read("scenegrab-marks.tsv"), "1\t150100_102233.jpg\tkeep\n3\t301001_102805.jpg\treject\n");
    EXPECT_TRUE(OnlyTheMarksFileBesideTheListing(rig));

    EXPECT_EQ(MarksOf(Load(rig)), (std::vector<Mark>{Mark::Keep, Mark::None, Mark::Reject}));

    // Clearing a mark drops its line; clearing the last leaves an empty file.
    sg::review::SetMark(catalogue, 3, Mark::None);
    EXPECT_EQ(rig.work.read("scenegrab-marks.tsv"), "1\t150100_102233.jpg\tkeep\n");
    sg::review::SetMark(catalogue, 1, Mark::None);
    EXPECT_EQ(rig.work.read("scenegrab-marks.tsv"), "");
    EXPECT_EQ(MarksOf(Load(rig)), (std::vector<Mark>{Mark::None, Mark::None, Mark::None}));
}

// The listing was replaced: a mark whose image is no longer that index's
// image does not carry over to the new scene; its line stays in the file, as
// every line the save does not change (the old listing may come back).
TEST(SceneMarks, MarkOfAnotherImageAtThatIndexIsIgnored) {
    ReviewRig rig;
    rig.work.write("scenegrab-marks.tsv",
                   "1\t150100_102233.jpg\treject\r\n"   // CR LF from an editor
                   "2\t010199_000000.jpg\tkeep\n"       // another scene at index 2
                   "3\t301001_102805.jpg\tkeep\n");
    auto catalogue = Load(rig);
    EXPECT_EQ(MarksOf(catalogue), (std::vector<Mark>{Mark::Reject, Mark::None, Mark::Keep}));
    // The changed line keeps its own CR LF while its neighbours keep LF: the line end belongs to
    // the line, not to the file.
    sg::review::SetMark(catalogue, 1, Mark::Keep);
    EXPECT_EQ(rig.work.read("scenegrab-marks.tsv"),
              "1\t150100_102233.jpg\tkeep\r\n2\t010199_000000.jpg\tkeep\n3\t301001_102805.jpg\tkeep\n");
}

// One edit of the marks text: all changes are applied together to `before` and must give `after`.
// The name becomes part of the test's name, so it must be unique and hold just letters, digits and
// underscores.
struct MarksEditCase {
    const char* name;
    std::string before;
    std::vector<sg::review::MarkChange> changes;
    std::string after;
};

void PrintTo(const MarksEditCase& c, std::ostream* os) { *os << c.name; }

class MarksEdit : public ::testing::TestWithParam<MarksEditCase> {};

// Saving changes only the lines of the scenes marked; every other line stays
// as it stands, byte for byte.
TEST_P(MarksEdit, ChangesOnlyTheLinesOfTheScenesMarked) {
    const MarksEditCase& c = GetParam();
    EXPECT_EQ(sg::review::MarksTextWith(c.before, c.changes), c.after);
}

const std::string kMixed =
    "# marks of the March listing\r\n"
    "1\t150100_102233.jpg\treject\r\n"
    "2\t010199_000000.jpg\tkeep\r\n"       // an older listing's scene at index 2
    "2\t50100_102257.jpg\tmaybe\r\n"       // a word this program does not know
    "7\t070707_070707.jpg\tkeep\r\n"       // an index beyond this listing
    "\r\n";

// A scene is its index and image together. A new line goes behind the last line with an index not
// above its own: scene 3 lands after both lines of index 2 and before 7. The "maybe" line is no
// mark line, so marking that scene adds a line below it. Where a scene has several lines, the
// first takes the mark and the later ones must go, because reading lets the last one win and the
// old mark would return.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarksEdit,
    ::testing::Values(
        MarksEditCase{"replace_keeps_the_rest_and_cr_lf", kMixed, {{1, "150100_102233.jpg", Mark::Keep}},
                      "# marks of the March listing\r\n1\t150100_102233.jpg\tkeep\r\n2\t010199_000000.jpg\tkeep\r\n"
                      "2\t50100_102257.jpg\tmaybe\r\n7\t070707_070707.jpg\tkeep\r\n\r\n"},
        MarksEditCase{"new_scene_goes_in_index_order_ending_as_the_file", kMixed, {{3, "301001_102805.jpg", Mark::Reject}},
                      "# marks of the March listing\r\n1\t150100_102233.jpg\treject\r\n2\t010199_000000.jpg\tkeep\r\n"
                      "2\t50100_102257.jpg\tmaybe\r\n3\t301001_102805.jpg\treject\r\n7\t070707_070707.jpg\tkeep\r\n\r\n"},
        MarksEditCase{"another_image_at_the_index_is_another_scene", kMixed, {{2, "50100_102257.jpg", Mark::Keep}},
                      "# marks of the March listing\r\n1\t150100_102233.jpg\treject\r\n2\t010199_000000.jpg\tkeep\r\n"
                      "2\t50100_102257.jpg\tmaybe\r\n2\t50100_102257.jpg\tkeep\r\n7\t070707_070707.jpg\tkeep\r\n\r\n"},
        MarksEditCase{"clear_removes_every_line_of_the_scene_only",
                      "1\ta.jpg\tkeep\n2\tb.jpg\treject\n1\ta.jpg\treject\n1\told.jpg\tkeep\n", {{1, "a.jpg", Mark::None}},
                      "2\tb.jpg\treject\n1\told.jpg\tkeep\n"},
        MarksEditCase{"later_lines_of_a_scene_go_the_first_takes_the_mark",
                      "1\ta.jpg\tkeep\n2\tb.jpg\treject\n1\ta.jpg\treject\n", {{1, "a.jpg", Mark::Keep}},
                      "1\ta.jpg\tkeep\n2\tb.jpg\treject\n"},
        MarksEditCase{"a_last_line_without_its_end_gets_one", "1\ta.jpg\tkeep", {{4, "d.jpg", Mark::Keep}},
                      "1\ta.jpg\tkeep\n4\td.jpg\tkeep\n"},
        MarksEditCase{"clearing_an_unmarked_scene_changes_nothing", kMixed, {{3, "301001_102805.jpg", Mark::None}},
                      kMixed},
        MarksEditCase{"no_file_yet", "", {{2, "b.jpg", Mark::Reject}, {1, "a.jpg", Mark::Keep}},
                      "1\ta.jpg\tkeep\n2\tb.jpg\treject\n"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Two windows on one folder, each with the catalogue it loaded: a save of
// one no longer erases the marks the other saved meanwhile.
TEST(SceneMarks, SavesOfTwoWindowsBothStay) {
    ReviewRig rig;
    auto first = Load(rig);
    auto second = Load(rig);
    sg::review::SetMark(first, 1, Mark::Keep);
    sg::review::SetMark(second, 3, Mark::Reject);
    sg::review::SetMark(first, 2, Mark::Reject);
    EXPECT_EQ(MarksOf(Load(rig)), (std::vector<Mark>{Mark::Keep, Mark::Reject, Mark::Reject}));
    // This catalogue was loaded before the first window marked scenes 1 and 2. Clearing them still
    // removes their lines, since what is in the file decides, not what this window saw at loading.
    sg::review::SetMarks(second, {{1, Mark::None}, {2, Mark::None}});
    EXPECT_EQ(rig.work.read("scenegrab-marks.tsv"), "3\t301001_102805.jpg\treject\n");
    // The leading dot keeps this name out of reach of the prefix test in
    // OnlyTheMarksFileBesideTheListing, so it is checked by itself.
    EXPECT_FALSE(rig.work.exists(".scenegrab-marks.tsv.part"));
}

TEST(SceneMarks, ALinkAtTheMarksFileIsReplacedItsTargetLeftAlone) {
    ReviewRig rig;
    sg::test::TempDir outside;
    outside.write("notes.tsv", "9\tz.jpg\tkeep\n");
    std::filesystem::create_symlink(outside.path() / "notes.tsv", rig.work.path() / "scenegrab-marks.tsv");
    auto catalogue = Load(rig);
    sg::review::SetMark(catalogue, 1, Mark::Keep);
    EXPECT_EQ(outside.read("notes.tsv"), "9\tz.jpg\tkeep\n");
    // symlink_status looks at the entry itself; status would follow a link and report its target.
    EXPECT_FALSE(std::filesystem::is_symlink(std::filesystem::symlink_status(rig.work.path() / "scenegrab-marks.tsv")));
    // The line of scene 9 was read through the link and carried over into the new, ordinary file.
    EXPECT_EQ(rig.work.read("scenegrab-marks.tsv"), "1\t150100_102233.jpg\tkeep\n9\tz.jpg\tkeep\n");
}

TEST(SceneMarks, LinesThatAreNoMarkLineAreSkipped) {
    ReviewRig rig;
    rig.work.write("scenegrab-marks.tsv",
                   "index\timage\tmark\n"
                   "x\t150100_102233.jpg\tkeep\n"
                   "1\t150100_102233.jpg\tmaybe\n"
                   "2\t50100_102257.jpg keep\n"
                   "-3\t301001_102805.jpg\tkeep\n"
                   "9\tnone.jpg\tkeep\n"
                   "\n"
                   "3\t301001_102805.jpg\treject\n");
    const auto lines = sg::review::ReadMarksFile(rig.work.folder());
    // Indices 9 and 3 remain. The others fail on an index that is no positive number, an unknown
    // word, a missing tab or an empty line. Index 9 is read although the listing has no such
    // scene; it just finds no row.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines.at(9).image, "none.jpg");
    EXPECT_EQ(MarksOf(Load(rig)), (std::vector<Mark>{Mark::None, Mark::None, Mark::Reject}));
}

TEST(SceneMarks, LaterLineForAnIndexCountsAndTabsInANameReadBack) {
    ReviewRig rig;
    // In the last line the first tab ends the index and the last tab starts the mark, so what lies
    // between, "a", tab, "b.jpg", is the image.
    rig.work.write("scenegrab-marks.tsv", "2\t50100_102257.jpg\tkeep\n2\t50100_102257.jpg\treject\n4\ta\tb.jpg\tkeep\n");
    const auto lines = sg::review::ReadMarksFile(rig.work.folder());
    EXPECT_EQ(lines.at(2).mark, Mark::Reject);
    EXPECT_EQ(lines.at(4).image, "a\tb.jpg");
}

// When the file cannot be written the mark is not taken, and the file keeps
// what it had.
TEST(SceneMarks, FailedSaveKeepsTheOldMarkAndFile) {
    ReviewRig rig;
    auto catalogue = Load(rig);
    sg::review::SetMark(catalogue, 2, Mark::Keep);
    const std::string before = rig.work.read("scenegrab-marks.tsv");

    // A copy, so the broken folder does not affect the catalogue used further down.
    auto gone = catalogue;
    gone.folder = rig.work.folder() + "no-such-folder/";
    EXPECT_THROW(sg::review::SetMark(gone, 2, Mark::Reject), sg::StepError);
    EXPECT_EQ(gone.rows[1].mark, Mark::Keep);
    // Valid indices are 1 to 3 here; 4 and 0 are refused before the file changes.
    EXPECT_THROW(sg::review::SetMark(catalogue, 4, Mark::Keep), sg::StepError);
    EXPECT_THROW(sg::review::SetMark(catalogue, 0, Mark::Keep), sg::StepError);
    EXPECT_EQ(rig.work.read("scenegrab-marks.tsv"), before);

    // A folder entry of the file's name that cannot be replaced.
    std::filesystem::remove(rig.work.path() / "scenegrab-marks.tsv");
    // The entry inside makes this a directory that is not empty, which a file cannot replace by
    // renaming.
    std::filesystem::create_directories(rig.work.path() / "scenegrab-marks.tsv" / "x");
    try {
        sg::review::SetMark(catalogue, 1, Mark::Keep);
        ADD_FAILURE() << "no error";
    } catch (const sg::StepError& e) {
        EXPECT_NE(std::string(e.what()).find("scenegrab-marks.tsv"), std::string::npos) << e.what();
    }
    EXPECT_EQ(catalogue.rows[0].mark, Mark::None);
    EXPECT_TRUE(OnlyTheMarksFileBesideTheListing(rig));
}

// The changes applied one at a time, each over every line of the file: what
// a save has always written, kept here as the measure of the one-pass save.
std::string OneChangeAtATime(const std::string& before, const std::vector<sg::review::MarkChange>& changes) {
    struct Line {
        std::string text, end;
    };
    std::vector<Line> lines;
    for (std::string_view rest = before; !rest.empty();) {
        const std::size_t lf = rest.find('\n');
        if (lf == std::string_view::npos) {
            lines.push_back({std::string(rest), ""});
            break;
        }
        const bool cr = lf > 0 && rest[lf - 1] == '\r';
        lines.push_back({std::string(rest.substr(0, cr ? lf - 1 : lf)), cr ? "\r\n" : "\n"});
        rest.remove_prefix(lf + 1);
    }
    // Index and image of a mark line, as the marks file reads them.
    auto parse = [](std::string text, int& index, std::string& image) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        const std::size_t first = text.find('\t'), last = text.rfind('\t');
        if (first == std::string::npos || first == last || first == 0 ||
            text.find_first_not_of("0123456789") < first || first > 9) {
            return false;
        }
        const std::string word = text.substr(last + 1);
        if (word != "keep" && word != "reject") return false;
        index = std::stoi(text.substr(0, first));
        image = text.substr(first + 1, last - first - 1);
        return index >= 1;
    };
    const std::string newEnd = !lines.empty() && lines.front().end == "\r\n" ? "\r\n" : "\n";
    for (const auto& change : changes) {
        const std::string text = std::to_string(change.index) + '\t' + change.image + '\t' +
                                 std::string(sg::review::MarkText(change.mark));
        bool placed = false;
        std::optional<std::size_t> insertAt;
        for (std::size_t i = 0; i < lines.size();) {
            int index = 0;
            std::string image;
            if (!parse(lines[i].text, index, image) || index != change.index || image != change.image) {
                if (parse(lines[i].text, index, image) && index > change.index && !insertAt) insertAt = i;
                ++i;
            } else if (!placed && change.mark != Mark::None) {
                lines[i++].text = text;
                placed = true;
            } else {
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        if (placed || change.mark == Mark::None) continue;
        const std::size_t at = insertAt.value_or(lines.size());
        if (at == lines.size() && !lines.empty() && lines.back().end.empty()) lines.back().end = newEnd;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), Line{text, newEnd});
    }
    std::string text;
    for (const Line& line : lines) text += line.text + line.end;
    return text;
}

// The one-pass save writes what the changes applied one after another
// always wrote, on files of every kind of line: unsorted, with scenes on
// several lines, other images at an index, comments, words it does not know,
// CR LF, a last line without its end; and changes that mark, mark again,
// clear and mark anew, in any order.
TEST(SceneMarks, OnePassSaveWritesWhatChangesOneAtATimeWrite) {
    std::mt19937 random(20240611);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char* images[] = {"a.jpg", "b.jpg", "c.png"};
    const char* words[] = {"keep", "reject", "maybe"};
    for (int round = 0; round < 4000; ++round) {
        std::string before;
        const int lineCount = pick(9);
        for (int i = 0; i < lineCount; ++i) {
            switch (pick(6)) {
            case 0: before += "# note"; break;
            case 1: break;  // an empty line
            default:
                before += std::to_string(1 + pick(7)) + '\t' + images[pick(3)] + '\t' + words[pick(3)];
            }
            before += i + 1 == lineCount && pick(3) == 0 ? "" : (pick(4) == 0 ? "\r\n" : "\n");
        }
        std::vector<sg::review::MarkChange> changes;
        const int changeCount = 1 + pick(8);
        for (int i = 0; i < changeCount; ++i) {
            changes.push_back({1 + pick(8), images[pick(3)], static_cast<Mark>(pick(3))});
        }
        const std::string expected = OneChangeAtATime(before, changes);
        ASSERT_EQ(sg::review::MarksTextWith(before, changes), expected) << "round " << round << ", before:\n" << before;
    }
}

// K on 300 000 selected scenes, then R on them, over their own lines: one
// save each, every line in index order, whatever order the selection came in.
// (Applied one at a time over every line, this took hours.)
TEST(SceneMarks, ASaveOfManyScenesIsOnePassOverTheFile) {
    constexpr int kScenes = 300000;
    std::vector<sg::review::MarkChange> keep, reject;
    std::string kept, rejected;
    for (int i = 1; i <= kScenes; ++i) {
        const std::string image = "S" + std::to_string(i) + ".png";
        kept += std::to_string(i) + '\t' + image + "\tkeep\n";
        rejected += std::to_string(i) + '\t' + image + "\treject\n";
    }
    for (int i = kScenes; i >= 1; --i) {
        const std::string image = "S" + std::to_string(i) + ".png";
        keep.push_back({i, image, Mark::Keep});
        reject.push_back({i, image, Mark::Reject});
    }
    EXPECT_EQ(sg::review::MarksTextWith("", keep), kept);
    EXPECT_EQ(sg::review::MarksTextWith(kept, reject), rejected);
    // Every other scene cleared, the rest kept again.
    std::vector<sg::review::MarkChange> mixed;
    std::string half;
    for (int i = 1; i <= kScenes; ++i) {
        const std::string image = "S" + std::to_string(i) + ".png";
        mixed.push_back({i, image, i % 2 ? Mark::None : Mark::Keep});
        if (i % 2 == 0) half += std::to_string(i) + '\t' + image + "\tkeep\n";
    }
    EXPECT_EQ(sg::review::MarksTextWith(rejected, mixed), half);
}

} // namespace
