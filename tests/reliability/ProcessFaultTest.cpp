// Faults of our own process and of its disk: the program killed outright
// while it fetches an image, the working folder full or read-only in the
// middle of a run. Afterwards nothing that was complete is lost, nothing
// partial counts as an image, and the next run resumes from "lastfile".
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>

#include "ReliabilityRig.h"

namespace sg::test::reliability {
namespace {

using sg::test::e2e::GatewayRig;
using sg::test::e2e::kPassword;
using sg::test::e2e::kUser;
using sg::test::e2e::LogLines;

std::string Lastfile(const GatewayRig& rig) { return sg::test::e2e::ReadFile(rig.WorkFile("lastfile")); }

// The "range: FROM of COUNT" line of --list.
std::string ListedRange(const GatewayRig& rig) {
    BackgroundBatch list(rig, {"--list"}, "list");
    if (list.Finish(std::chrono::seconds(60)) != 0) return "--list failed: " + list.Output();
    std::istringstream in(list.Out());
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("range: ", 0) == 0) return line;
    return "no range line in: " + list.Out();
}

// Any process still alive among `pids` is killed (the test must not leave any).
class StrayReaper {
public:
    void Watch(std::vector<pid_t> pids) { pids_ = std::move(pids); }
    std::vector<pid_t> Living() const {
        std::vector<pid_t> alive;
        for (pid_t p : pids_)
            if (Alive(p)) alive.push_back(p);
        return alive;
    }
    ~StrayReaper() {
        for (pid_t p : Living()) ::kill(p, SIGKILL);
    }

private:
    std::vector<pid_t> pids_;
};

TEST(ProcessKilled, KillDuringAnImageFetchLosesNothingAndTheNextRunResumes) {
    GatewayRig rig;
    ASSERT_EQ(rig.Login(kUser, kPassword), 0) << rig.Output();
    const auto scenes = rig.WriteListing(3);
    ASSERT_EQ(scenes.size(), 3u);
    StrayReaper reaper;
    {
        BackgroundBatch run(rig, {"--from", "1", "--to", "3"}, "killed");
        ASSERT_TRUE(WaitFor([&] { return Lastfile(rig) == " 1 \r\n"; }, 300s)) << run.Output();
        // Item 2's image answer keeps the fetcher waiting.
        ASSERT_EQ(rig.Gateway().Control("fault=image:stall:1:120").status, 200);
        ASSERT_TRUE(WaitFor(
            [&] { return CountImageRequests(rig.Gateway().LogLines(), scenes[1].granule, "fetcher") >= 1; }, 300s))
            << run.Output();
        std::this_thread::sleep_for(1s);
        const std::vector<pid_t> children = Descendants(run.Pid());
        reaper.Watch(children);
        EXPECT_FALSE(children.empty()) << "no engine processes under the program";
        ASSERT_EQ(::kill(run.Pid(), SIGKILL), 0);
        const auto code = run.Wait(30s);
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(*code, 128 + SIGKILL);
        // The engine's processes go with the program.
        EXPECT_TRUE(WaitFor([&] { return reaper.Living().empty(); }, 30s))
            << reaper.Living().size() << " engine processes outlived the program";
    }
    EXPECT_EQ(DamagedImages(rig.Work()), std::vector<std::string>{});
    EXPECT_EQ(PartFiles(rig.Work()), std::vector<std::string>{}) << "killed while the bytes were still arriving";
    EXPECT_TRUE(SameBytes(sg::test::e2e::ReadFile(rig.WorkFile(scenes[0].imageName)), rig.Gateway().ImageOf(scenes[0].granule)));
    EXPECT_FALSE(sg::test::e2e::Exists(rig.WorkFile(scenes[1].imageName)));
    EXPECT_EQ(Lastfile(rig), " 1 \r\n");

    // Had the kill come while the image was being written, a temporary file
    // would be left: it must not count as the image and must not stay.
    const std::string served2 = rig.Gateway().ImageOf(scenes[1].granule);
    {
        std::ofstream part(rig.WorkFile("." + scenes[1].imageName + ".part"), std::ios::binary);
        part << served2.substr(0, served2.size() / 3);
    }

    ASSERT_EQ(rig.Gateway().Control("clear=1").status, 200);
    EXPECT_EQ(ListedRange(rig), "range: 1 of 3");  // From taken from "lastfile"
    const LogLines before = rig.Gateway().LogLines();
    BackgroundBatch resumed(rig, {}, "resumed");
    ASSERT_EQ(resumed.Finish(), 0) << resumed.Output();
    const LogLines after = rig.Gateway().LogLines();

    // Item 1 was complete: skipped, not fetched again.
    EXPECT_EQ(sg::test::e2e::CountBrowsePage(after, scenes[0].granule, "fetcher"),
              sg::test::e2e::CountBrowsePage(before, scenes[0].granule, "fetcher"));
    for (const auto& s : scenes) {
        SCOPED_TRACE(s.imageName);
        EXPECT_TRUE(SameBytes(sg::test::e2e::ReadFile(rig.WorkFile(s.imageName)), rig.Gateway().ImageOf(s.granule)));
    }
    EXPECT_EQ(PartFiles(rig.Work()), std::vector<std::string>{});
    EXPECT_EQ(Lastfile(rig), " 3 \r\n");
}

// A tmpfs mounted over a folder for one test; unmounted by the object.
class TmpfsMount {
public:
    TmpfsMount(fs::path at, std::string options) : at_(std::move(at)), options_(std::move(options)) {
        if (::mount("tmpfs", at_.c_str(), "tmpfs", 0, options_.c_str()) == 0) mounted_ = true;
        else error_ = std::strerror(errno);
    }
    ~TmpfsMount() {
        if (!mounted_) return;
        ::mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT, options_.c_str());
        if (::umount2(at_.c_str(), 0) != 0) ::umount2(at_.c_str(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Error() const { return error_; }
    // Read-only or writable again; retried while a file is open for writing.
    bool Remount(bool readOnly) {
        const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return WaitFor([&] { return ::mount(nullptr, at_.c_str(), nullptr, flags, options_.c_str()) == 0; }, 20s);
    }

private:
    fs::path at_;
    std::string options_;
    bool mounted_ = false;
    std::string error_;
};

// Writes `file` until the file system refuses more; the bytes written.
std::size_t FillUp(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return 0;
    std::size_t total = 0;
    std::string chunk(64 * 1024, 'f');
    for (std::size_t size = chunk.size(); size > 0; size /= 2) {
        for (;;) {
            const ssize_t n = ::write(fd, chunk.data(), size);
            if (n <= 0) break;
            total += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    return total;
}

enum class DiskFault { Full, ReadOnly };

void PrintTo(DiskFault f, std::ostream* out) { *out << (f == DiskFault::Full ? "disk full" : "read-only"); }

class DiskFaultRun : public ::testing::TestWithParam<DiskFault> {};

TEST_P(DiskFaultRun, FailingWritesAreReportedAndLoseNothing) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    GatewayRig rig;
    ASSERT_EQ(rig.Login(kUser, kPassword), 0) << rig.Output();
    TmpfsMount disk(rig.Work(), "size=4m,mode=0755");
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs: " << disk.Error();
    const auto scenes = rig.WriteListing(3);
    ASSERT_EQ(scenes.size(), 3u);
    const bool full = GetParam() == DiskFault::Full;
    const char* expected = full ? std::strerror(ENOSPC) : std::strerror(EROFS);
    std::string output;
    std::string served1;
    {
        BackgroundBatch run(rig, {"--from", "1", "--to", "3"}, "starved");
        ASSERT_TRUE(WaitFor([&] { return Lastfile(rig) == " 1 \r\n"; }, 300s)) << run.Output();
        if (full) ASSERT_GT(FillUp(rig.WorkFile("filler.bin")), 0u);
        else ASSERT_TRUE(disk.Remount(true)) << std::strerror(errno);
        const int code = run.Finish();
        output = run.Output();
        EXPECT_TRUE(code == 0 || code == 1) << "exit code " << code << "\n" << output;
    }
    served1 = rig.Gateway().ImageOf(scenes[0].granule);

    // What was complete stays so; nothing partial is left.
    EXPECT_TRUE(SameBytes(sg::test::e2e::ReadFile(rig.WorkFile(scenes[0].imageName)), served1));
    EXPECT_EQ(DamagedImages(rig.Work()), std::vector<std::string>{});
    EXPECT_EQ(PartFiles(rig.Work()), std::vector<std::string>{});
    EXPECT_FALSE(sg::test::e2e::Exists(rig.WorkFile(scenes[1].imageName)));
    EXPECT_FALSE(sg::test::e2e::Exists(rig.WorkFile(scenes[2].imageName)));
    EXPECT_EQ(Lastfile(rig), " 1 \r\n");
    // The user is told why the items failed.
    EXPECT_NE(output.find(expected), std::string::npos) << "no \"" << expected << "\" in:\n" << output;

    // Room again: the next run resumes at item 1 and fetches the rest.
    if (full) fs::remove(rig.WorkFile("filler.bin"));
    else ASSERT_TRUE(disk.Remount(false));
    EXPECT_EQ(ListedRange(rig), "range: 1 of 3");
    BackgroundBatch resumed(rig, {}, "resumed");
    ASSERT_EQ(resumed.Finish(), 0) << resumed.Output();
    EXPECT_TRUE(SameBytes(sg::test::e2e::ReadFile(rig.WorkFile(scenes[0].imageName)), served1));
    EXPECT_TRUE(SameBytes(sg::test::e2e::ReadFile(rig.WorkFile(scenes[1].imageName)), rig.Gateway().ImageOf(scenes[1].granule)));
    EXPECT_TRUE(SameBytes(sg::test::e2e::ReadFile(rig.WorkFile(scenes[2].imageName)), rig.Gateway().ImageOf(scenes[2].granule)));
    EXPECT_EQ(Lastfile(rig), " 3 \r\n");
}

INSTANTIATE_TEST_SUITE_P(Disk, DiskFaultRun, ::testing::Values(DiskFault::Full, DiskFault::ReadOnly),
                         [](const ::testing::TestParamInfo<DiskFault>& testCase) {
                             return std::string(testCase.param == DiskFault::Full ? "Full" : "ReadOnly");
                         });

} // namespace
} // namespace sg::test::reliability
