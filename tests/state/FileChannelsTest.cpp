/*
 * Fixes the byte-for-byte behaviour of FileChannels, which offers two numbered channels, each open
 * for reading or for writing. Reading by line, by block of lines, as raw parts and as the rest of
 * the file is compared on the same set of files, many built so that line ends fall on the buffer's
 * edge. Writing is checked by reading the file back after Close, since that is when a new file
 * takes its name and when a delayed write failure is reported. A busy channel refuses a second
 * opening, so each test closes or discards a channel before using it again.
 */
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "state/FileChannels.h"
#include "state/LineBlocks.h"
#include "state/StepError.h"
#include "support/TempDir.h"

namespace {

using sg::FileChannels;
using sg::StepError;

// Uses channel 1, which must be free, and frees it again. AtEnd is asked before each read, as
// ReadLine throws at the end; an empty file thus gives no lines. The bulk tests take this result
// as their reference.
std::vector<std::string> ReadAllLines(FileChannels& files, const std::string& path) {
    std::vector<std::string> lines;
    files.OpenForReading(1, path);
    while (!files.AtEnd(1)) lines.push_back(files.ReadLine(1));
    files.Close(1);
    return lines;
}

struct LineCase {
    std::string bytes;
    std::vector<std::string> lines;
};

TEST(LineReading, CrOrCrLfEndsALineLoneLfStays) {
    // A line end closes a line and does not open another, so "a\r\n" is one line, while "\r\n"
    // alone is one empty line. In "x\r\r\ny" the first CR ends x and the CR LF after it ends an
    // empty line. The last case gives its length, because a plain literal would stop at the NUL.
    const LineCase cases[] = {
        {"a\nb\r\nc", {"a\nb", "c"}},
        {"x\ry", {"x", "y"}},
        {"x\r\r\ny", {"x", "", "y"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\r\n", {""}},
        {"only", {"only"}},
        {"a\n", {"a\n"}},
        {"\n\n", {"\n\n"}},
        {"a\n\rb", {"a\n", "b"}},
        {"", {}},
        {std::string("n\0ul\r\n", 6), {std::string("n\0ul", 4)}},
    };
    sg::test::TempDir dir;
    FileChannels files;
    for (const auto& c : cases) {
        dir.write("in.txt", c.bytes);
        EXPECT_EQ(ReadAllLines(files, dir.file("in.txt")), c.lines);
    }
}

TEST(LineReading, ReadingAtTheEndFailsNamingTheFile) {
    sg::test::TempDir dir;
    dir.write("one.txt", "a\r\n");
    FileChannels files;
    files.OpenForReading(1, dir.file("one.txt"));
    EXPECT_EQ(files.ReadLine(1), "a");
    // The end is known as soon as the last line end is consumed, with no further read needed to
    // find it.
    EXPECT_TRUE(files.AtEnd(1));
    try {
        files.ReadLine(1);
        FAIL() << "read past the end did not fail";
    } catch (const StepError& e) {
        EXPECT_NE(std::string(e.what()).find("one.txt"), std::string::npos) << e.what();
    }
    // The failed read leaves the channel open and still at its end, so the next read fails too and
    // Close is still due.
    EXPECT_THROW(files.ReadNumber(1), StepError);
    files.Close(1);

    dir.write("empty.txt", "");
    files.OpenForReading(2, dir.file("empty.txt"));
    EXPECT_TRUE(files.AtEnd(2));
    EXPECT_THROW(files.ReadLine(2), StepError);
    files.Close(2);
}

TEST(LineReading, LineEndsAcrossTheReadBufferAndVeryLongLines) {
    sg::test::TempDir dir;
    FileChannels files;
    // CR as the last byte of one buffer fill, LF as the first of the next.
    for (std::size_t first : {std::size_t(1) << 20, (std::size_t(1) << 20) - 1, (std::size_t(1) << 20) + 1}) {
        // head is one byte shorter than first, which makes the CR byte number first. With 1 << 20
        // the CR closes the first 1048576 bytes and the LF opens the next; the other two sizes
        // shift the pair by one byte each way.
        std::string head(first - 1, 'x');
        dir.write("edge.txt", head + "\r\ny");
        auto lines = ReadAllLines(files, dir.file("edge.txt"));
        ASSERT_EQ(lines.size(), 2u) << first;
        EXPECT_EQ(lines[0], head);
        EXPECT_EQ(lines[1], "y");
    }
    // A listing with lone LF line ends is one line of the whole file.
    std::string page;
    // About 20 bytes a row make some 4 MB, so this one line has to be put together from many reads
    // without losing its LFs.
    for (int i = 0; i < 200000; ++i) page += "<td>cell " + std::to_string(i) + "</td>\n";
    dir.write("page.htm", page + "\r\nlast");
    auto lines = ReadAllLines(files, dir.file("page.htm"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], page);
    EXPECT_EQ(lines[1], "last");
}

TEST(Channels, OpeningABusyChannelFailsAndLeavesItOpen) {
    sg::test::TempDir dir;
    dir.write("a.txt", "first\r\nsecond\r\n");
    dir.write("b.txt", "other\r\n");
    FileChannels files;
    files.OpenForReading(1, dir.file("a.txt"));
    EXPECT_THROW(files.OpenForReading(1, dir.file("b.txt")), StepError);
    EXPECT_THROW(files.OpenForWriting(1, dir.file("c.txt")), StepError);
    // The refused opening must not leave a file at the new name.
    EXPECT_FALSE(dir.exists("c.txt"));
    EXPECT_TRUE(files.IsOpen(1));
    EXPECT_EQ(files.PathOf(1), dir.file("a.txt"));
    // The failed openings did not move the reading position either: the first line is still to
    // come.
    EXPECT_EQ(files.ReadLine(1), "first");

    // The other channel is free and independent.
    files.OpenForReading(2, dir.file("b.txt"));
    EXPECT_EQ(files.ReadLine(2), "other");
    // Each channel keeps its own position, so reading from channel 2 in between does not disturb
    // channel 1.
    EXPECT_EQ(files.ReadLine(1), "second");
    files.Close(2);
    files.Close(1);
    EXPECT_FALSE(files.IsOpen(1));
    EXPECT_FALSE(files.IsOpen(2));
    EXPECT_NO_THROW(files.Close(1));  // closing a closed channel does nothing

    files.OpenForReading(1, dir.file("b.txt"));  // free again
    EXPECT_EQ(files.ReadLine(1), "other");
}

TEST(Channels, ReadingNeedsAnExistingFileWritingCreatesOrEmpties) {
    sg::test::TempDir dir;
    FileChannels files;
    try {
        files.OpenForReading(1, dir.file("missing.txt"));
        FAIL();
    } catch (const StepError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.txt"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(files.IsOpen(1));
    EXPECT_FALSE(dir.exists("missing.txt"));
    // On Linux a folder can be opened for reading and fails only when read, so refusing it at the
    // opening does not come by itself.
    EXPECT_THROW(files.OpenForReading(1, dir.path().string()), StepError);  // a folder
    EXPECT_FALSE(files.IsOpen(1));

    dir.write("old.txt", "old content");
    // Opening and closing without a write is enough to replace the old content with an empty file.
    files.OpenForWriting(1, dir.file("old.txt"));
    files.Close(1);
    EXPECT_EQ(dir.read("old.txt"), "");

    files.OpenForWriting(2, dir.file("new.txt"));
    files.WriteLine(2, "x");
    files.Close(2);
    EXPECT_EQ(dir.read("new.txt"), "x\r\n");
}

TEST(Channels, BadChannelNumbersAndWrongDirection) {
    sg::test::TempDir dir;
    dir.write("a.txt", "a");
    FileChannels files;
    EXPECT_THROW(files.OpenForReading(0, dir.file("a.txt")), StepError);
    EXPECT_THROW(files.OpenForReading(3, dir.file("a.txt")), StepError);
    // Asking about a number that is no channel gives false; opening one, as above with 0 and 3,
    // throws.
    EXPECT_FALSE(files.IsOpen(3));
    EXPECT_THROW(files.ReadLine(1), StepError);  // not open
    EXPECT_THROW(files.WriteLine(1, "x"), StepError);
    files.OpenForReading(1, dir.file("a.txt"));
    // A write to a channel open for reading is refused and must leave the file's bytes alone,
    // which the last line checks.
    EXPECT_THROW(files.WriteLine(1, "x"), StepError);
    files.Close(1);
    EXPECT_EQ(dir.read("a.txt"), "a");
}

TEST(Writing, LineQuotedNumberAndBytes) {
    sg::test::TempDir dir;
    FileChannels files;
    files.OpenForWriting(1, dir.file("out.txt"));
    files.WriteLine(1, "a\nb");
    files.WriteLine(1, "");
    // Quotes inside the text are written as they are, neither doubled nor escaped.
    files.WriteQuoted(1, "say \"hi\"");
    files.WriteQuoted(1, "");
    // A number gets a blank in place of the sign when it is not negative, and a blank after it in
    // either case: 12 becomes " 12 ", -3 becomes "-3 ".
    files.WriteNumber(1, 12);
    files.WriteNumber(1, -3);
    files.WriteNumber(1, 0);
    files.WriteNumber(1, -32768);
    // The length is given because the bytes contain a NUL. WriteBytes adds no line end, so the
    // file stops after these four bytes, 52 in all.
    files.WriteBytes(1, std::string("\xFF\xD8\0\xA0", 4));
    files.Close(1);
    EXPECT_EQ(dir.read("out.txt"), std::string("a\nb\r\n"
                                               "\r\n"
                                               "\"say \"hi\"\"\r\n"
                                               "\"\"\r\n"
                                               " 12 \r\n"
                                               "-3 \r\n"
                                               " 0 \r\n"
                                               "-32768 \r\n"
                                               "\xFF\xD8\0\xA0", 52));
}

TEST(Writing, LargeWritesArriveWhole) {
    sg::test::TempDir dir;
    FileChannels files;
    // A piece of 3 MB stands between two tiny ones. If it went out ahead of the "<" still waiting
    // in the buffer, the order would be wrong.
    std::string big(3 << 20, 'q');
    // A lone LF inside raw bytes must not be turned into CR LF.
    big[12345] = '\n';
    files.OpenForWriting(1, dir.file("big.bin"));
    files.WriteBytes(1, "<");
    files.WriteBytes(1, big);
    files.WriteLine(1, ">");
    files.Close(1);
    EXPECT_EQ(dir.read("big.bin"), "<" + big + ">\r\n");
}

TEST(NumberReading, RoundTripOfNumberWriting) {
    sg::test::TempDir dir;
    FileChannels files;
    // The values include both ends of the 16-bit range, so the sign and the longest text are
    // covered.
    const std::int16_t values[] = {0, 12, -3, 1, -1, 32767, -32768, 999};
    files.OpenForWriting(1, dir.file("lastfile"));
    for (auto v : values) files.WriteNumber(1, v);
    files.Close(1);
    files.OpenForReading(1, dir.file("lastfile"));
    for (auto v : values) EXPECT_EQ(files.ReadNumber(1), v);
    // Reading the last number also takes the blank and the CR LF behind it; otherwise the channel
    // would not be at its end here.
    EXPECT_TRUE(files.AtEnd(1));
    EXPECT_THROW(files.ReadNumber(1), StepError);
    files.Close(1);

    dir.write("zero", " 0 \r\n");
    files.OpenForReading(2, dir.file("zero"));
    EXPECT_EQ(files.ReadNumber(2), 0);
    EXPECT_TRUE(files.AtEnd(2));
    files.Close(2);
}

TEST(NumberReading, FieldsEndAtBlankCommaOrLineEnd) {
    sg::test::TempDir dir;
    FileChannels files;
    dir.write("n.txt", "  7, 8\r\n9 10\r\n2.5\r\nabc\r\n3.5\n-4");
    files.OpenForReading(1, dir.file("n.txt"));
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Text that is no number gives
    // 0. A lone LF ends a field here, though it does not end a line: "3.5\n-4" is two numbers.
    const int expected[] = {7, 8, 9, 10, 2, 0, 4, -4};
    for (int e : expected) EXPECT_EQ(files.ReadNumber(1), e);
    EXPECT_TRUE(files.AtEnd(1));
    files.Close(1);
}

TEST(NumberReading, OutOfRangeFailsNamingTheFile) {
    sg::test::TempDir dir;
    FileChannels files;
    // 40000 is above 32767, the largest 16-bit value. It has to fail, not wrap round, and the
    // message must name both the file and the text.
    dir.write("big", " 40000 \r\n");
    files.OpenForReading(1, dir.file("big"));
    try {
        files.ReadNumber(1);
        FAIL();
    } catch (const StepError& e) {
        EXPECT_NE(std::string(e.what()).find("big"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("40000"), std::string::npos) << e.what();
    }
    files.Close(1);
}

TEST(WriteFailures, DiskFullIsReportedAtTheLatestOnClose) {
    FileChannels files;
    // On Linux /dev/full opens normally and then fails each write with "no space left".
    files.OpenForWriting(1, "/dev/full");
    // So short a line only reaches the buffer, so this call succeeds and Close is the first to
    // meet the error.
    files.WriteLine(1, "small enough to stay buffered");
    try {
        files.Close(1);
        FAIL() << "a failed write was not reported";
    } catch (const StepError& e) {
        EXPECT_NE(std::string(e.what()).find("/dev/full"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(files.IsOpen(1));  // the channel is free anyway

    files.OpenForWriting(2, "/dev/full");
    // This much does not wait in the buffer, so the write itself throws. The channel then stays
    // failed, and Close keeps quiet because the caller has already been told.
    EXPECT_THROW(files.WriteBytes(2, std::string(1 << 20, 'x')), StepError);
    EXPECT_THROW(files.WriteLine(2, "more"), StepError);  // stays failed
    EXPECT_NO_THROW(files.Close(2));  // already reported
    EXPECT_FALSE(files.IsOpen(2));
}

TEST(WriteFailures, ReadOnlyFolder) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    sg::test::TempDir dir;
    // Mode 0500 lets the owner list and enter the folder but create nothing in it, so the opening
    // must fail and not some later Close.
    std::filesystem::create_directory(dir.path() / "ro");
    ::chmod((dir.path() / "ro").c_str(), 0500);
    FileChannels files;
    EXPECT_THROW(files.OpenForWriting(1, dir.file("ro/out.txt")), StepError);
    EXPECT_FALSE(files.IsOpen(1));
}

TEST(Channels, CloseAllClosesBothAndTheDestructorFlushes) {
    sg::test::TempDir dir;
    {
        // The inner block ends the life of files before the checks: two.txt is never closed by
        // hand, so its line can only arrive through the destructor.
        FileChannels files;
        files.OpenForWriting(1, dir.file("one.txt"));
        files.WriteLine(1, "1");
        // Channel 2 is bound to fail when flushed, which must not keep channel 1 from being
        // written.
        files.OpenForWriting(2, "/dev/full");
        files.WriteLine(2, "2");
        files.CloseAll();  // ignores the failure on channel 2
        EXPECT_FALSE(files.IsOpen(1));
        EXPECT_FALSE(files.IsOpen(2));
        files.OpenForWriting(1, dir.file("two.txt"));
        files.WriteLine(1, "2");
    }
    EXPECT_EQ(dir.read("one.txt"), "1\r\n");
    EXPECT_EQ(dir.read("two.txt"), "2\r\n");
}

// A written channel goes to a temporary file renamed over the name at Close:
// a link at the name is replaced, the file it led to is left alone, and until
// Close the name keeps what it had. The bytes are those of a write in place.
TEST(Channels, WritingReplacesALinkAtTheNameAndShowsTheFileOnlyWhenClosed) {
    sg::test::TempDir dir;
    // The links lead into a second folder, so a write that followed them would show up there: as
    // changed text in one file, or as a new file named created.
    sg::test::TempDir outside;
    outside.write("authorized_keys", "precious");
    std::filesystem::create_symlink(outside.path() / "authorized_keys", dir.path() / "temp0.txt");
    std::filesystem::create_symlink(outside.path() / "created", dir.path() / "dest.txt");  // dangling
    FileChannels files;
    files.OpenForWriting(1, dir.file("temp0.txt"));
    files.OpenForWriting(2, dir.file("dest.txt"));
    files.WriteLine(1, "line");
    files.WriteNumber(2, 7);
    // Channel 2 is closed first while channel 1 is still writing, so each file must appear at its
    // own Close.
    files.Close(2);
    EXPECT_EQ(dir.read("temp0.txt"), "precious");  // still the link: nothing shown before Close
    files.Close(1);
    EXPECT_EQ(dir.read("temp0.txt"), "line\r\n");
    EXPECT_EQ(dir.read("dest.txt"), " 7 \r\n");
    for (const char* name : {"temp0.txt", "dest.txt"}) {
        // symlink_status looks at the name itself; status would follow a link and hide that it is
        // one.
        EXPECT_FALSE(std::filesystem::is_symlink(std::filesystem::symlink_status(dir.path() / name))) << name;
    }
    EXPECT_EQ(outside.read("authorized_keys"), "precious");
    EXPECT_FALSE(outside.exists("created"));
    // Two entries, one for each name, mean that no temporary file was left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 2);
}

TEST(Channels, DiscardAndFailedWritesLeaveTheNameAsItWas) {
    sg::test::TempDir dir;
    dir.write("lastfile", " 3 \r\n");
    FileChannels files;
    files.OpenForWriting(1, dir.file("lastfile"));
    files.WriteNumber(1, 4);
    // Discard frees the channel like Close but throws the written bytes away, so the old number 3
    // stays.
    files.Discard(1);
    EXPECT_FALSE(files.IsOpen(1));
    EXPECT_EQ(dir.read("lastfile"), " 3 \r\n");

    // A write that fails takes no name: the old file stays, no temporary file is left.
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Writing past the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write returns an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Four bytes are fewer than the 24 of the line below. Only the soft limit is lowered, so the
    // process may raise it again without special rights.
    small.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    files.OpenForWriting(2, dir.file("lastfile"));
    files.WriteLine(2, "too long for the limit");
    // EXPECT and not ASSERT: leaving the test here would keep the small limit for the whole
    // process and break tests that run later. The line itself was still buffered, so Close is the
    // first to hit the limit.
    EXPECT_THROW(files.Close(2), StepError);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(dir.read("lastfile"), " 3 \r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

} // namespace

namespace {

// Files whose line ends fall on and around the read buffer's edges.
std::vector<std::string> EdgeFiles() {
    std::vector<std::string> files;
    for (const char* bytes : {"a\nb\r\nc", "x\r\r\ny", "a\r\n", "\r\n", "only", "a\n", "\n\n", "a\n\rb", "\r", "\r\r"}) {
        files.emplace_back(bytes);
    }
    const std::size_t buffer = FileChannels::kDefaultBufferSize;
    // With buffer - 1 the CR is the last byte of the first fill and the LF the first of the
    // second. The other lengths put the pair just before, just after, or one byte further on.
    for (std::size_t at : {buffer - 2, buffer - 1, buffer, buffer + 1}) {
        files.push_back(std::string(at, 'x') + "\r\ny\r\n");  // CR LF split by the buffer's end
        files.push_back(std::string(at, 'x') + "\rz\n\r");     // lone CR there, lone LF after it
    }
    for (std::size_t length : {buffer - 1, buffer, buffer + 1, 3 * buffer + 7}) {
        files.push_back("a\r\n" + std::string(length, 'q') + "\r\nb");  // a line longer than the buffer
        files.push_back(std::string(length, 'w'));                       // one line without an end
    }
    std::string many;
    // The pieces also meet in odd ways: 5 ends with a lone CR and 6 begins with LF, so together
    // they form one CR LF and the next line is plain "6".
    for (int i = 0; i < 20000; ++i) many += (i % 3 ? "<td>" : "\n") + std::to_string(i) + (i % 5 ? "\r\n" : "\r");
    files.push_back(many);
    return files;
}

// Reads the file in blocks and cuts them into lines with LineAt, on channel 1, which must be free.
// With alternate set, every other step takes a single line through ReadLine.
std::vector<std::string> LinesOfBlocks(FileChannels& files, const std::string& path, bool alternate) {
    std::vector<std::string> lines;
    files.OpenForReading(1, path);
    // Without alternate the step gives true each time; with it, bulk flips, starting with a block.
    for (bool bulk = true; !files.AtEnd(1); bulk = !alternate || !bulk) {
        if (!bulk) {
            lines.push_back(files.ReadLine(1));
            continue;
        }
        const std::string_view block = files.ReadLines(1);
        // The channel is not at its end here, so an empty block would mean no progress and a loop
        // that never finishes.
        EXPECT_FALSE(block.empty());
        for (std::size_t from = 0; from < block.size();) {
            const sg::LineSpan line = sg::LineAt(block, from);
            // The line is copied, because the block is a view that owns no bytes and the next read
            // may change them.
            lines.emplace_back(line.In(block));
            from = line.next;
        }
    }
    files.Close(1);
    return lines;
}

} // namespace

TEST(BulkLineReading, GivesTheLinesOfLineReading) {
    sg::test::TempDir dir;
    FileChannels files;
    int n = 0;
    for (const std::string& bytes : EdgeFiles()) {
        dir.write("in.txt", bytes);
        const std::vector<std::string> expected = ReadAllLines(files, dir.file("in.txt"));
        EXPECT_EQ(LinesOfBlocks(files, dir.file("in.txt"), false), expected) << "file " << n;
        // Mixing the two kinds of reading shows that they share one position: neither skips nor
        // repeats a line the other has taken.
        EXPECT_EQ(LinesOfBlocks(files, dir.file("in.txt"), true), expected) << "file " << n << ", mixed";
        ++n;
    }
}

TEST(BulkLineReading, AtTheEndFailsLikeLineReading) {
    sg::test::TempDir dir;
    const std::size_t buffer = FileChannels::kDefaultBufferSize;
    dir.write("one.txt", std::string(buffer - 1, 'x') + "\r\n");  // its LF comes with the next read
    FileChannels files;
    files.OpenForReading(1, dir.file("one.txt"));
    // The block holds the x's and the CR, exactly one buffer. The LF left in the file belongs to
    // that CR, so AtEnd must already be true and no empty line may follow.
    EXPECT_EQ(files.ReadLines(1).size(), buffer);
    EXPECT_TRUE(files.AtEnd(1));
    EXPECT_THROW(files.ReadLines(1), StepError);
    files.Close(1);
}

TEST(RawReading, GivesTheBytesExactlyThenNothing) {
    sg::test::TempDir dir;
    FileChannels files;
    for (const std::string& bytes : EdgeFiles()) {
        dir.write("in.txt", bytes);
        files.OpenForReading(1, dir.file("in.txt"));
        std::string read;
        // An empty part is the sign of the end, where ReadLine throws. Each part is added to the
        // text before the next call, as it is only a view.
        for (std::string_view part = files.ReadBytes(1); !part.empty(); part = files.ReadBytes(1)) read += part;
        EXPECT_EQ(read, bytes);
        EXPECT_TRUE(files.AtEnd(1));
        EXPECT_TRUE(files.ReadBytes(1).empty());
        files.Close(1);
    }
}

// Reading and writing through buffers far smaller than the usual one: every
// line end and piece then falls on or across a buffer's edge somewhere.
TEST(BufferSizes, SmallBuffersReadAndWriteTheSameTexts) {
    sg::test::TempDir dir;
    FileChannels usual;
    for (const std::size_t size : {1, 2, 3, 15, 16, 17, 255, 4096}) {
        FileChannels small(size);
        int n = 0;
        for (const std::string& bytes : EdgeFiles()) {
            ++n;
            // For a buffer of 1 byte the bound is 4000 bytes, for 4096 it is 8194000. n is raised
            // before this line, so a number in a message means the same file for each size.
            if (bytes.size() > 2000 * size + 2000) continue;  // a read(2) per few bytes is slow
            dir.write("in.txt", bytes);
            const std::vector<std::string> expected = ReadAllLines(usual, dir.file("in.txt"));
            EXPECT_EQ(ReadAllLines(small, dir.file("in.txt")), expected) << "buffer " << size << ", file " << n;
            EXPECT_EQ(LinesOfBlocks(small, dir.file("in.txt"), false), expected) << "buffer " << size << ", file " << n;
            EXPECT_EQ(LinesOfBlocks(small, dir.file("in.txt"), true), expected) << "buffer " << size << ", file " << n;
            small.OpenForReading(1, dir.file("in.txt"));
            std::string raw;
            for (std::string_view part = small.ReadBytes(1); !part.empty(); part = small.ReadBytes(1)) raw += part;
            small.Close(1);
            EXPECT_EQ(raw, bytes) << "buffer " << size << ", file " << n;
        }

        // Pieces shorter than, as long as and longer than the buffer, in turn.
        std::string expected;
        small.OpenForWriting(1, dir.file("out.txt"));
        // The lengths run 0, 1, 2, 3, 5, 7, 10, 14 and on to about three buffers, dense where
        // pieces are short and sparse later to save time.
        for (std::size_t length = 0; length < 3 * size + 40; length += 1 + length / 3) {
            const std::string piece(length, static_cast<char>('a' + length % 26));
            small.WriteLine(1, piece);
            small.WriteBytes(1, piece);
            small.WriteQuoted(1, piece);
            // One round in the order of the three calls: for length 2 it is cc with CR LF, then cc
            // bare, then cc in quotes with CR LF.
            expected += piece + "\r\n" + piece + "\"" + piece + "\"\r\n";
        }
        small.WriteNumber(1, -12);
        expected += "-12 \r\n";
        small.Close(1);
        EXPECT_EQ(dir.read("out.txt"), expected) << "buffer " << size;
    }
}

// Reading the rest gives the file's bytes exactly, whatever the buffer, also
// after a line was read; nothing at the end, and no failure.
TEST(ReadAll, GivesTheRestOfTheFileExactly) {
    sg::test::TempDir dir;
    // The casts give the list one element type, which the loop needs; a plain 1 would be an int
    // beside a size_t.
    for (const std::size_t size : {std::size_t(1), std::size_t(3), std::size_t(64), FileChannels::kDefaultBufferSize}) {
        FileChannels files(size);
        int n = 0;
        for (const std::string& bytes : EdgeFiles()) {
            ++n;
            if (bytes.size() > 2000 * size + 2000) continue;
            dir.write("in.txt", bytes);
            files.OpenForReading(1, dir.file("in.txt"));
            EXPECT_EQ(files.ReadAll(1), bytes) << "buffer " << size << ", file " << n;
            // A second call at the end gives an empty text and does not throw, unlike ReadLine and
            // ReadLines.
            EXPECT_EQ(files.ReadAll(1), "");
            EXPECT_TRUE(files.AtEnd(1));
            files.Close(1);
        }
        dir.write("in.txt", "first\r\nsecond\rthird");
        files.OpenForReading(1, dir.file("in.txt"));
        EXPECT_EQ(files.ReadLine(1), "first");
        // The CR LF after "first" went with that line, also where a buffer of 1 byte holds the CR
        // without its LF. The lone CR in the rest is kept as it is.
        EXPECT_EQ(files.ReadAll(1), "second\rthird") << "buffer " << size;
        files.Close(1);
    }
    FileChannels files;
    EXPECT_THROW(files.ReadAll(1), StepError);  // not open
}
