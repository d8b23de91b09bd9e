// Throughput of line reading and replace-all on a listing-sized text (~40 MB),
// each against a baseline measured in the same run on the same bytes:
//   line reading  vs  fread of the whole file + memchr scan for CR
//   replace-all   vs  memcpy of the buffer into a fresh allocation
// A saved listing whose lines end in lone LFs is a single "line" of the whole
// file, so both must stay linear. The ratios are the figures to compare; the
// absolute rates depend on the machine.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "state/FileChannels.h"
#include "state/TextValues.h"

namespace {

using Clock = std::chrono::steady_clock;

volatile std::size_t g_sink = 0;  // keeps results alive

constexpr int kRepeats = 5;
constexpr std::size_t kTargetBytes = 40u << 20;

// Best time in seconds of `kRepeats` runs of `fn`.
double Best(const std::function<void()>& fn) {
    double best = 1e300;
    for (int i = 0; i < kRepeats; ++i) {
        auto t0 = Clock::now();
        fn();
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        best = std::min(best, s);
    }
    return best;
}

// HTML-like rows of a result table, each line ended by `eol`.
std::string MakeListing(const char* eol) {
    std::string text;
    text.reserve(kTargetBytes + 4096);
    std::mt19937 rng(42);
    int row = 0;
    while (text.size() < kTargetBytes) {
        ++row;
        text += "<TR><TD><A HREF=\"http://edcimswww.cr.usgs.gov/pub/imswelcome/plain.html?VIEWBROWSE=";
        text += std::to_string(rng());
        text += "\">Browse</A></TD>";
        text += eol;
        text += "<TD>L7 ETM+ scene ";
        text += std::to_string(row);
        text += "</TD><TD>15 Jan 2000 10:22:33</TD></TR>";
        text += eol;
    }
    return text;
}

void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::FILE* f = std::fopen(p.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "cannot write %s\n", p.c_str());
        std::exit(1);
    }
}

// Baseline: the whole file into memory with fread, then a memchr scan for CR.
void FreadMemchr(const std::filesystem::path& p, std::size_t size) {
    std::unique_ptr<char[]> buf(new char[size]);
    std::FILE* f = std::fopen(p.c_str(), "rb");
    std::size_t got = std::fread(buf.get(), 1, size, f);
    std::fclose(f);
    std::size_t count = 0;
    const char* at = buf.get();
    const char* end = buf.get() + got;
    while (at < end) {
        const void* cr = std::memchr(at, '\r', static_cast<std::size_t>(end - at));
        if (!cr) break;
        ++count;
        at = static_cast<const char*>(cr) + 1;
    }
    g_sink = g_sink + count + got;
}

void LineReading(const std::filesystem::path& p) {
    sg::FileChannels files;
    files.OpenForReading(1, p.string());
    std::size_t total = 0;
    while (!files.AtEnd(1)) total += files.ReadLine(1).size();
    files.Close(1);
    g_sink = g_sink + total;
}

void Memcpy(const std::string& text) {
    std::unique_ptr<char[]> dst(new char[text.size()]);
    std::memcpy(dst.get(), text.data(), text.size());
    g_sink = g_sink + static_cast<unsigned char>(dst[text.size() / 2]);
}

double Rate(std::size_t bytes, double seconds) { return static_cast<double>(bytes) / 1e6 / seconds; }

void ReportLines(const char* name, const std::filesystem::path& p, std::size_t size) {
    double base = Best([&] { FreadMemchr(p, size); });
    double ours = Best([&] { LineReading(p); });
    std::printf("line reading (%s): %.0f MB/s, ratio to fread+memchr baseline: %.2f (time, ours/baseline; baseline %.0f MB/s)\n",
                name, Rate(size, ours), ours / base, Rate(size, base));
}

void ReportReplace(const char* name, const std::string& text, const std::string& find,
                   const std::string& replacement) {
    double base = Best([&] { Memcpy(text); });
    std::size_t outSize = 0;
    double ours = Best([&] {
        std::string out = sg::ReplaceAll(text, find, replacement);
        outSize = out.size();
        g_sink = g_sink + out.size();
    });
    std::printf("replace-all (%s): %.0f MB/s, ratio to memcpy: %.2f (time, ours/memcpy; memcpy %.0f MB/s, %zu -> %zu bytes)\n",
                name, Rate(text.size(), ours), ours / base, Rate(text.size(), base), text.size(), outSize);
}

} // namespace

int main() {
    namespace fs = std::filesystem;
    std::string lfText = MakeListing("\n");
    std::string crlfText = MakeListing("\r\n");

    std::string tmpl = (fs::temp_directory_path() / "scenegrab-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    fs::path dir = tmpl;
    fs::path lfFile = dir / "listing-lf.htm";
    fs::path crlfFile = dir / "listing-crlf.htm";
    WriteFile(lfFile, lfText);
    WriteFile(crlfFile, crlfText);

    std::printf("buffers: %.1f MB (lone LF, one line), %.1f MB (CR LF)\n", static_cast<double>(lfText.size()) / 1e6,
                static_cast<double>(crlfText.size()) / 1e6);
    ReportLines("lone LF, one line", lfFile, lfText.size());
    ReportLines("CR LF lines", crlfFile, crlfText.size());
    ReportReplace("LF by CR LF", lfText, "\n", "\r\n");
    ReportReplace("\"TD\" by \"td\"", lfText, "TD", "td");
    ReportReplace("\"<TD>\" removed", lfText, "<TD>", "");

    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
