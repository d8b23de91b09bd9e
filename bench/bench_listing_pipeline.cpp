// Times the listing pipeline (intake with normalisation, link extraction,
// image naming) on a generated 32000-scene listing against a plain copy of the
// same file, in CPU time (user and system), and reports the peak memory against
// the listing's size. Then the same listing read from its bytes into a value
// (ReadListing, as the Scenes catalogue reads it), against the same copy.
//
// Baseline: an in-process read()/write() copy with a 64 KiB buffer (no process
// start-up in the figure). Best of 5 for each. Run twice, each in a process of
// its own so that its peak memory is its own: with CR LF line ends (short
// lines) and with lone LF line ends (the whole file is one line).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

#include "listing/BrowseLinks.h"
#include "listing/ImageNaming.h"
#include "listing/ListingContext.h"
#include "listing/ListingIntake.h"
#include "listing/ListingRead.h"
#include "listing/ListingView.h"
#include "listing/ProgressView.h"
#include "state/Dialogs.h"
#include "state/DownloadState.h"
#include "state/EventLoop.h"
#include "state/FileChannels.h"
#include "state/HostsConfig.h"
#include "state/ProgramEnd.h"
#include "state/PasswordSeal.h"
#include "state/SettingsBackend.h"
#include "state/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Measure also demands exactly this many links, names and rows, so that a stage which dropped
// scenes cannot pass for a fast one.
constexpr int kScenes = 32000;

// The least a main window must do for the listing procedures.
class BenchWindow : public sg::listing::ListingView,
                    public sg::listing::ProgressView,
                    public sg::Dialogs,
                    public sg::ProgramEnd {
public:
    // Just the From and To boxes keep text; another box reads as empty, and SetText drops what is
    // written to it.
    std::string Text(sg::listing::ListingBox box) override {
        return box == sg::listing::ListingBox::From ? from : box == sg::listing::ListingBox::To ? to : "";
    }
    void SetText(sg::listing::ListingBox box, const std::string& text) override {
        if (box == sg::listing::ListingBox::From) from = text;
        if (box == sg::listing::ListingBox::To) to = text;
    }
    std::string GatewayVerCaption() override { return caption; }
    void SetGatewayVerCaption(const std::string& c) override { caption = c; }
    void SetCountCaption(const std::string& c) override { count = c; }
    void SelectServer(int index) override { server = index; }
    // Index 2 alone reads as EDC. The starting index 8 gives "undetermined" until SelectServer has
    // been called with 2.
    std::string ServerText() override { return server == 2 ? "EDC" : "undetermined"; }
    void SetProgressRange(double, double) override {}
    void SetProgressValue(double) override {}
    void SetStatusText(int, const std::string&) override {}
    // Answers at once, so no dialog can hold up a timed run.
    sg::MsgAnswer Message(const std::string&, sg::MsgIcon, sg::MsgButtons, sg::MsgAnswer) override {
        ++messages;
        return sg::MsgAnswer::Ok;
    }
    std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override { return std::nullopt; }
    std::optional<sg::ChosenFile> ChooseOpenFile(const std::string&) override { return std::nullopt; }
    // Under MeasureApart this ends the child process only; the parent sees the code through
    // waitpid.
    void EndProgram(int code) override { std::exit(code); }

    // Each timed run builds a new window, so these starting values hold again and no run meets the
    // bounds or captions of the one before.
    std::string from, to, caption = "EOS Gateway Ver: ", count;
    int server = 8;
    int messages = 0;
};

// Pauses return at once, so the wall time holds no waiting. The clock stands at 0, so code that
// compares two readings sees no time pass.
class NoPauseLoop : public sg::EventLoop {
public:
    void Pump() override {}
    void Pause(int) override {}
    std::int64_t NowSeconds() override { return 0; }
};

// Stores nothing: Set drops its value and Get always gives the user name "u" for EDC and an empty
// string for other keys, whatever the section.
class MapSettings : public sg::SettingsBackend {
public:
    std::string Get(const std::string&, const std::string& key) override { return key == "Username-EDC" ? "u" : ""; }
    void Set(const std::string&, const std::string&, const std::string&) override {}
};

// Writes the listing scene by scene, so that generating it holds no copy of it.
std::size_t WriteListing(const fs::path& path, const char* eol) {
    // Binary mode keeps the line ends as passed in eol, which is the very thing the two runs
    // differ in.
    std::ofstream out(path, std::ios::binary);
    const std::string host = "http://edcimswww.cr.usgs.gov/pub/imswelcome/plain.cgi";
    out << "<!-- saved from url=(0072)" << host << "?session=4711&page=results -->" << eol
        << "<HTML><BODY><TABLE border=1>" << eol;
    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 1; i <= kScenes; ++i) {
        const std::string n = std::to_string(i);
        // Scene 1 gets "2 Feb 2000, 11:11:11". Days stay within 1 to 28, valid in every month, and
        // hours, minutes and seconds start at 10, so they have two digits without padding.
        const std::string date = std::to_string(1 + i % 28) + " " + months[i % 12] + " " +
                                 std::to_string(1999 + i % 7) + ", " + std::to_string(10 + i % 13) + ":" +
                                 std::to_string(10 + i % 50) + ":" + std::to_string(10 + i % 49);
        // The blank cells hold the single byte A0, a no-break space in Latin-1 that is not valid
        // UTF-8 by itself. The browse link's tag is split over two lines, so its href does not
        // stand on the line of its "<A".
        out << "<TR>" << eol
            << "<td><INPUT type=checkbox value=" << n << " name=item></td><td>\xA0</td><td>LE70410350000" << n
            << "</td>" << eol << "<td><A " << eol
            << "            href=\"" << host << "?m=VIEWBROWSE&amp;item=" << n << "&amp;sid=EDC\">Image</A></td>" << eol
            << "<td><A href=\"" << host << "?m=SAMPLE&amp;item=" << n << "\">Sample</A></td><td>\xA0</td><td>" << date
            << "</td>" << eol << "<td>\xA0</td>" << eol << "</TR>" << eol;
    }
    out << "</TABLE>" << eol << "Created by EOS Data Gateway version 3.6.2<BR>" << eol << "</BODY></HTML>" << eol;
    // Closing comes before the check because the last buffered bytes are written here and may
    // fail; the size read next also needs them on file.
    out.close();
    if (!out) throw std::runtime_error("cannot write the listing");
    return fs::file_size(path);
}

// Longest line for line reading: a line ends at CR or CR LF; a lone LF stays in it.
std::size_t LongestLine(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::size_t longest = 0, current = 0;
    // Lives outside the read loop, so a CR at the end of one buffer still joins with the LF that
    // starts the next.
    bool afterCr = false;
    char buffer[64 * 1024];
    // The last, shorter read sets the fail bit though it delivered bytes; gcount lets them
    // through.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            const char c = buffer[i];
            if (c == '\r') {
                longest = std::max(longest, current);
                current = 0;
                afterCr = true;
                continue;
            }
            // Of "ab", CR LF, "cd", LF the first line counts 2 bytes and the second 3: the LF
            // after the CR belongs to the line end, the lone one to the text.
            if (!(c == '\n' && afterCr)) ++current;
            afterCr = false;
        }
    }
    // The last line may have no CR after it, so its length is still in current.
    return std::max(longest, current);
}

void CopyFile(const fs::path& from, const fs::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY);
    // Truncating makes each of the five runs write the whole file again.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0) throw std::runtime_error("cannot open the copy's files");
    // Static, so the buffer costs neither a heap allocation in the timed copy nor 64 KiB of stack.
    static char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0) throw std::runtime_error("read failed");
        if (n == 0) break;
        // write may take fewer bytes than offered; the loop goes on from where it stopped until
        // the whole block is out.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0) throw std::runtime_error("write failed");
            done += w;
        }
    }
    ::close(in);
    // Some file systems report a failed write only on close, so its result counts too.
    if (::close(out) != 0) throw std::runtime_error("close failed");
}

// The string gets its full size first and is filled in one read. If the file gives fewer bytes
// than that, the stream fails and this throws.
std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(fs::file_size(path), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!in) throw std::runtime_error("cannot read the listing");
    return bytes;
}

// A high-water mark, in KiB on Linux: it never falls while the process lives, which is why each
// measurement needs a process of its own.
long PeakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Counts the user and system time of all the process's threads; time spent waiting is not in it.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The huge starting values make the first run's times replace them.
struct Times {
    double cpu = 1e30;
    double wall = 1e30;
};

// Body must be repeatable, since it runs five times. The CPU and wall minima are kept apart and
// may come from different runs.
template <typename Body>
Times BestOf5(Body&& body) {
    Times best;
    for (int run = 0; run < 5; ++run) {
        const double cpuStart = CpuSeconds();
        const auto wallStart = Clock::now();
        body();
        best.cpu = std::min(best.cpu, CpuSeconds() - cpuStart);
        best.wall = std::min(best.wall, std::chrono::duration<double>(Clock::now() - wallStart).count());
    }
    return best;
}

void Measure(const char* label, const char* eol, const fs::path& root) {
    const fs::path folder = root / label;
    fs::create_directories(folder);
    const fs::path listingPath = folder / sg::listing::kListingFileName;
    const std::size_t size = WriteListing(listingPath, eol);
    const std::size_t longest = LongestLine(listingPath);
    // Taken after the listing is written and scanned. Both go through the file in pieces, so the
    // listing's size is not yet in this peak.
    const long rssBefore = PeakRssKiB();

    const fs::path copyTarget = root / (std::string(label) + "-copy.htm");
    // The copy goes beside the listing's folder, not into it, so the folder handed to the intake
    // holds no second listing.
    const Times copy = BestOf5([&] { CopyFile(listingPath, copyTarget); });

    MapSettings backend;
    sg::PasswordSeal seal(root / "bench.key");
    sg::SettingsStore store(backend, seal);
    sg::HostsConfig hosts = sg::HostsConfig::Defaults();
    std::size_t links = 0, names = 0;
    double intakeCpu = 1e30, linksCpu = 1e30, namesCpu = 1e30;
    const Times pipeline = BestOf5([&] {
        // State, channels, window and loop are new in each run and their set-up falls within the
        // pipeline's time; the settings store and the hosts are shared by all five.
        sg::DownloadState state;
        sg::FileChannels files;
        BenchWindow window;
        NoPauseLoop loop;
        sg::listing::ListingContext ctx{state, files, window, window, window, window, store, loop, hosts};
        const double t0 = CpuSeconds();
        // The three stages work on the same ctx and must run in this order. Mind the results:
        // false means failure here, while from NameImages below it is true that does.
        if (!sg::listing::IntakeFolder(ctx, folder.string())) throw std::runtime_error("no listing");
        const double t1 = CpuSeconds();
        sg::listing::CreateArray(ctx, sg::listing::BoundsInBoxes(window));
        const double t2 = CpuSeconds();
        if (sg::listing::NameImages(ctx)) throw std::runtime_error("unknown gateway version");
        const double t3 = CpuSeconds();
        // Each stage keeps its own minimum, so the three may add up to less than the best whole
        // run.
        intakeCpu = std::min(intakeCpu, t1 - t0);
        linksCpu = std::min(linksCpu, t2 - t1);
        namesCpu = std::min(namesCpu, t3 - t2);
        links = state.browseUrls.size();
        names = state.imageNames.size();
    });
    const long rssAfter = PeakRssKiB();

    std::size_t rows = 0;
    const Times read = BestOf5([&] {
        // Reading the file is part of the timed body, as it is in the copy this is compared with.
        const sg::listing::ListingRead value = sg::listing::ReadListing(ReadWhole(listingPath), hosts);
        if (value.error) throw std::runtime_error("the listing reads with an error: " + value.error->text);
        // Differing name and link counts turn into 0 rows, which the check at the end of Measure
        // then rejects.
        rows = value.nameCount == value.linkCount ? value.rows.size() : 0;
    });
    // This peak still includes the pipeline's, so it shows only what reading needed beyond that.
    const long rssRead = PeakRssKiB();

    std::printf("%-6s listing %.1f MB, longest line %zu bytes, %zu links, %zu names\n", label, static_cast<double>(size) / 1e6, longest,
                links, names);
    std::printf("       CPU: copy %.1f ms, pipeline %.1f ms, ratio %.2fx"
                " (intake %.1f ms, links %.1f ms, names %.1f ms)\n",
                copy.cpu * 1e3, pipeline.cpu * 1e3, pipeline.cpu / copy.cpu, intakeCpu * 1e3, linksCpu * 1e3,
                namesCpu * 1e3);
    std::printf("       wall: copy %.1f ms, pipeline %.1f ms, ratio %.2fx\n", copy.wall * 1e3, pipeline.wall * 1e3,
                pipeline.wall / copy.wall);
    // The peaks come in KiB and are divided by 1024, so the listing's size is divided by 1048576
    // to match; the first line of the report uses 1e6 instead.
    std::printf("       peak RSS of the process %.1f MB before the pipeline, %.1f MB after"
                " (the listing is %.1f MB)\n",
                static_cast<double>(rssBefore) / 1024.0, static_cast<double>(rssAfter) / 1024.0,
                static_cast<double>(size) / 1048576.0);
    std::printf("       read from bytes: CPU %.1f ms, ratio %.2fx; wall %.1f ms, ratio %.2fx;"
                " peak RSS %.1f MB after it\n",
                read.cpu * 1e3, read.cpu / copy.cpu, read.wall * 1e3, read.wall / copy.wall,
                static_cast<double>(rssRead) / 1024.0);
    // std::exit flushes stdout, so the figures above are still printed; the code 1 makes
    // MeasureApart return false.
    if (links != kScenes || names != kScenes || rows != kScenes) {
        std::printf("       UNEXPECTED COUNTS\n");
        std::exit(1);
    }
}

// Runs one measurement in a child process, so that its peak memory is its own.
bool MeasureApart(const char* label, const char* eol, const fs::path& root) {
    // Text still buffered at the fork would be copied into the child and printed twice.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        // Nothing may be thrown past this point in the child: it would land in main's handler, and
        // the child would go on to delete the folder the parent still uses.
        try {
            Measure(label, eol, root);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bench failed: %s\n", e.what());
            std::fflush(stdout);
            _exit(1);
        }
        // _exit does not flush stdio, so the report must be flushed by hand; it also skips the
        // exit handlers inherited from the parent.
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    // A child killed by a signal has no exit code and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main() {
    std::random_device rd;
    const fs::path root = fs::temp_directory_path() / ("scenegrab-bench-" + std::to_string(rd()));
    fs::create_directories(root);
    bool ok = false;
    try {
        ok = MeasureApart("CRLF", "\r\n", root);
        // The call stands left of the &&, so the LF run takes place even when the CR LF run
        // failed.
        ok = MeasureApart("LF", "\n", root) && ok;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench failed: %s\n", e.what());
    }
    // Also reached after a caught exception, and only once waitpid has seen the children end.
    fs::remove_all(root);
    return ok ? 0 : 1;
}
