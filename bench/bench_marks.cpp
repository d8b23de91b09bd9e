// Saving marks: the time of one save of N changes, as K on N selected scenes
// makes it, into a marks file of none and of N lines. Prints figures; not a test.
//   bench_marks [N ...]   (default 10000 40000 200000)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "review/SceneMarks.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::string Image(int index) { return "LE07_" + std::to_string(100000 + index) + ".jpg"; }

} // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {10000, 40000, 200000};
    char pattern[] = "/tmp/bench_marks.XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) return 1;
    const std::string folder = std::string(dir) + "/";
    for (const int n : sizes) {
        sg::review::SceneCatalogue catalogue;
        catalogue.folder = folder;
        catalogue.rows.resize(static_cast<std::size_t>(n));
        std::vector<std::pair<int, sg::review::Mark>> keep, reject;
        std::vector<sg::review::MarkChange> changes;
        for (int i = 1; i <= n; ++i) {
            catalogue.rows[static_cast<std::size_t>(i) - 1].index = i;
            catalogue.rows[static_cast<std::size_t>(i) - 1].image = Image(i);
            // Selected from the bottom up, as a selection may come.
            keep.emplace_back(n + 1 - i, sg::review::Mark::Keep);
            reject.emplace_back(n + 1 - i, sg::review::Mark::Reject);
            changes.push_back({n + 1 - i, Image(n + 1 - i), sg::review::Mark::Keep});
        }
        std::filesystem::remove(folder + sg::review::kMarksFileName);
        auto start = std::chrono::steady_clock::now();
        const std::string text = sg::review::MarksTextWith("", changes);
        const double textNew = Seconds(start);
        start = std::chrono::steady_clock::now();
        sg::review::SetMarks(catalogue, keep);
        const double saveNew = Seconds(start);
        start = std::chrono::steady_clock::now();
        sg::review::SetMarks(catalogue, reject);
        const double saveChanged = Seconds(start);
        std::printf("%7d changes: text of an empty file %.3f s; save into no file %.3f s, over %d lines %.3f s (%zu bytes)\n",
                    n, textNew, saveNew, n, saveChanged, text.size());
        std::fflush(stdout);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
