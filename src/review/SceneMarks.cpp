#include "review/SceneMarks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <tuple>
#include <optional>
#include <filesystem>

#include "state/FolderLock.h"
#include "state/ReplaceFile.h"
#include "state/StepError.h"

namespace sg::review {
namespace {

// `folder` must already end in '/', since nothing is put between it and the file name.
std::string MarksPath(const std::string& folder) { return folder + kMarksFileName; }

// "index<TAB>image<TAB>mark"; the image is what lies between the first and
// the last tab, so a name holding a tab still reads back.
bool ParseLine(std::string_view line, int& index, MarkLine& entry) {
    // Lines from std::getline still carry the CR of a CR LF end; left on, the last field would be
    // "keep\r", which MarkFromText does not know.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t first = line.find('\t');
    const std::size_t last = line.rfind('\t');
    // With no tab, or with one that is both first and last, there is no image field.
    if (first == std::string_view::npos || last == first) return false;
    const std::string_view number = line.substr(0, first);
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), index);
    // from_chars stops at the first character that is no digit, so "12x" is caught by `end` and a
    // number too big for an int by `ec`.
    if (ec != std::errc() || end != number.data() + number.size() || index < 1) return false;
    const std::optional<Mark> mark = MarkFromText(line.substr(last + 1));
    if (!mark) return false;
    // `entry` is filled only after every check has passed, while `index` may already be set when
    // the line is refused. "7<TAB>a<TAB>b.jpg<TAB>keep" gives index 7, image "a<TAB>b.jpg" and
    // Keep.
    entry.image = std::string(line.substr(first + 1, last - first - 1));
    entry.mark = *mark;
    return true;
}

std::string MarkLineText(const MarkChange& change) {
    return std::to_string(change.index) + '\t' + change.image + '\t' + std::string(MarkText(change.mark));
}

// A line of the file as it stands: its text and its end ("\n", "\r\n" or none).
struct FileLine {
    std::string text;
    std::string end;
};

// Joining text and end of each line in order gives the input back byte for byte, which lets
// MarksTextWith leave other lines alone. "a\r\nb" becomes {"a", "\r\n"} and {"b", ""}; empty text
// gives no lines.
std::vector<FileLine> SplitLines(std::string_view text) {
    std::vector<FileLine> lines;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        FileLine line;
        if (lf == std::string_view::npos) {
            line.text = std::string(text);
            text = {};
        } else {
            const bool cr = lf > 0 && text[lf - 1] == '\r';
            line.text = std::string(text.substr(0, cr ? lf - 1 : lf));
            line.end = cr ? "\r\n" : "\n";
            text.remove_prefix(lf + 1);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// The whole file; empty when there is none.
std::string MarksFileText(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting for a writer if the path is a FIFO; the fstat below
    // then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Having no file is normal before the first save; other errors must throw, as SaveMarks
        // would otherwise take the file for empty and replace it.
        if (errno == ENOENT) return std::string();
        throw sg::StepError("Reading " + path + " failed: " + std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw sg::StepError("Reading " + path + " failed: it is not a plain file");
    }
    std::string text;
    char chunk[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first, because close may change errno.
            const int err = errno;
            ::close(fd);
            throw sg::StepError("Reading " + path + " failed: " + std::strerror(err));
        }
        if (n == 0) break;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

} // namespace

std::map<int, MarkLine> ReadMarksFile(const std::string& folder) {
    std::map<int, MarkLine> lines;
    const std::string path = MarksPath(folder);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::error_code ec;
        // The stream does not tell why it failed to open, so a file that exists is an error and
        // one that does not means no marks.
        if (std::filesystem::exists(path, ec)) throw sg::StepError("Reading " + path + " failed");
        return lines;
    }
    std::string line;
    while (std::getline(in, line)) {
        int index = 0;
        MarkLine entry;
        if (ParseLine(line, index, entry)) lines[index] = std::move(entry);
    }
    // The loop ends at end of file and on a read error alike; only bad() tells the second, which
    // would otherwise pass for a shorter file.
    if (in.bad()) throw sg::StepError("Reading " + path + " failed");
    return lines;
}

void ApplyMarks(SceneCatalogue& catalogue) {
    const std::map<int, MarkLine> lines = ReadMarksFile(catalogue.folder);
    for (SceneRow& row : catalogue.rows) {
        const auto it = lines.find(row.index);
        // A row without a matching line is set to None, so a repeated call also clears marks that
        // are no longer in the file.
        row.mark = it != lines.end() && it->second.image == row.image ? it->second.mark : Mark::None;
    }
}

std::string MarksTextWith(std::string_view before, const std::vector<MarkChange>& changes) {
    // One pass over the file and one over the changes, each change in
    // logarithmic time, with the same result as applying the changes one after
    // another to the file's lines (each scanning them all, as this once did).
    //
    // The file's own lines keep their places; a line a change adds goes into
    // the gap before one of them (gap p before line p, gap L after the last).
    // A new line goes before the first mark line of a higher index, so the
    // lines added into one gap always stand in index order (then in the order
    // added), and the first line of a higher index is found as the first gap
    // or line, in file order, that holds a higher index at all: a maximum
    // tree over the gaps and lines answers that.
    std::vector<FileLine> lines = SplitLines(before);
    const std::size_t count = lines.size();
    // New lines end as the file's first line does.
    const std::string newEnd = !lines.empty() && lines.front().end == "\r\n" ? "\r\n" : "\n";

    constexpr int kNone = std::numeric_limits<int>::min();
    std::vector<int> lineIndex(count, kNone);  // a mark line's index while it stands
    // The scenes the changes name, and the file's lines of each, in order.
    using Scene = std::pair<int, std::string>;
    struct SceneLines {
        std::vector<std::size_t> lines;  // the file's lines of the scene
        bool touched = false;            // a change has named it: at most one line is left
        std::size_t line = 0;            // that line, when it is one of the file's
        bool own = false;                // it stands in the file
        bool added = false;              // it is an added line (at `at`)
        std::map<std::tuple<std::size_t, int, std::uint64_t>, std::string>::iterator at;
    };
    std::map<Scene, SceneLines> scenes;
    for (const MarkChange& change : changes) {
        if (change.index >= 1) scenes.try_emplace(Scene{change.index, change.image});
    }
    for (std::size_t i = 0; i < count; ++i) {
        int index = 0;
        MarkLine entry;
        if (!ParseLine(lines[i].text, index, entry)) continue;
        lineIndex[i] = index;
        const auto it = scenes.find(Scene{index, entry.image});
        if (it != scenes.end()) it->second.lines.push_back(i);
    }

    // The added lines by gap, index and order of adding: their texts, ends included.
    std::map<std::tuple<std::size_t, int, std::uint64_t>, std::string> added;
    std::uint64_t addedCount = 0;
    // Maximum tree over the positions 0..count: the highest index of gap p and line p.
    std::size_t leaves = 1;
    while (leaves < count + 1) leaves *= 2;
    std::vector<int> tree(2 * leaves, kNone);
    auto gapHighest = [&](std::size_t gap) {
        auto it = added.lower_bound({gap + 1, kNone, 0});
        if (it == added.begin()) return kNone;
        --it;
        return std::get<0>(it->first) == gap ? std::get<1>(it->first) : kNone;
    };
    auto update = [&](std::size_t position) {
        const int line = position < count ? lineIndex[position] : kNone;
        std::size_t node = leaves + position;
        tree[node] = std::max(line, gapHighest(position));
        for (node /= 2; node >= 1; node /= 2) tree[node] = std::max(tree[2 * node], tree[2 * node + 1]);
    };
    for (std::size_t i = 0; i < count; ++i) tree[leaves + i] = lineIndex[i];
    for (std::size_t node = leaves - 1; node >= 1; --node) tree[node] = std::max(tree[2 * node], tree[2 * node + 1]);
    // The first position whose gap or line holds an index above `index`; count + 1 for none.
    auto firstAbove = [&](int index) {
        if (tree[1] <= index) return count + 1;
        std::size_t node = 1;
        while (node < leaves) node = tree[2 * node] > index ? 2 * node : 2 * node + 1;
        return node - leaves;
    };
    std::vector<char> standing(count, 1);
    auto eraseLine = [&](std::size_t i) {
        standing[i] = 0;
        lineIndex[i] = kNone;
        update(i);
    };

    for (const MarkChange& change : changes) {
        if (change.index < 1) continue;  // no scene: no line reads as its
        SceneLines& scene = scenes.find(Scene{change.index, change.image})->second;
        const bool marked = change.mark != Mark::None;
        if (!scene.touched) {
            // A scene's first line takes the mark, its later lines go.
            scene.touched = true;
            for (std::size_t k = 1; k < scene.lines.size(); ++k) eraseLine(scene.lines[k]);
            if (!scene.lines.empty()) {
                scene.own = true;
                scene.line = scene.lines.front();
            }
        }
        if (scene.own) {
            if (marked) lines[scene.line].text = MarkLineText(change);
            else {
                eraseLine(scene.line);
                scene.own = false;
            }
        } else if (scene.added) {
            if (marked) scene.at->second = MarkLineText(change) + newEnd;
            else {
                const std::size_t gap = std::get<0>(scene.at->first);
                added.erase(scene.at);
                scene.added = false;
                update(gap);
            }
        } else if (marked) {
            // Before the first mark line of a higher index, or at the end.
            std::size_t gap = firstAbove(change.index);
            if (gap > count) {
                gap = count;
                if (count > 0 && standing[count - 1] && lines[count - 1].end.empty() && gapHighest(count) == kNone) {
                    lines[count - 1].end = newEnd;
                }
            }
            scene.at = added.emplace(std::make_tuple(gap, change.index, addedCount++), MarkLineText(change) + newEnd).first;
            scene.added = true;
            update(gap);
        }
    }

    std::string text;
    text.reserve(before.size() + added.size() * 32);
    auto next = added.begin();
    for (std::size_t i = 0; i <= count; ++i) {
        for (; next != added.end() && std::get<0>(next->first) == i; ++next) text += next->second;
        if (i < count && standing[i]) {
            text += lines[i].text;
            text += lines[i].end;
        }
    }
    return text;
}

void SaveMarks(const std::string& folder, const std::vector<MarkChange>& changes) {
    // Another window, or scenegrab-batch --mark, may save meanwhile: each save
    // reads what the last one wrote, under the lock.
    const sg::FolderLock lock(folder, kMarksLockFileName, sg::FolderLock::Wait::UntilFree);
    const std::string path = MarksPath(folder);
    const std::string before = MarksFileText(path);
    sg::ReplaceFile(path, MarksTextWith(before, changes), sg::ReplaceOptions::Synced());
}

void SetMarks(SceneCatalogue& catalogue, const std::vector<std::pair<int, Mark>>& marks) {
    // The first loop only checks and collects, so a bad entry late in `marks` throws before any
    // row has changed.
    std::vector<MarkChange> changes;
    for (const auto& [index, mark] : marks) {
        if (index < 1 || static_cast<std::size_t>(index) > catalogue.rows.size()) {
            throw sg::StepError("Marking scene " + std::to_string(index) + ": the listing has no such scene (it has " +
                                std::to_string(catalogue.rows.size()) + ")");
        }
        const SceneRow& row = catalogue.rows[static_cast<std::size_t>(index) - 1];
        // A line break in the name would split its record into two lines that do not read back. A
        // clear writes no line, so it is let through.
        if (mark != Mark::None && row.image.find_first_of("\r\n") != std::string::npos) {
            throw sg::StepError("Marking scene " + std::to_string(index) + ": its image name holds a line break");
        }
        changes.push_back(MarkChange{index, row.image, mark});
    }
    std::vector<std::pair<int, Mark>> before;
    for (const MarkChange& change : changes) {
        SceneRow& row = catalogue.rows[static_cast<std::size_t>(change.index) - 1];
        before.emplace_back(change.index, row.mark);
        row.mark = change.mark;
    }
    try {
        SaveMarks(catalogue.folder, changes);
    } catch (...) {
        // Undone backwards because an index may occur twice. For an unmarked scene 4 set to Keep
        // and then Reject, `before` holds None, Keep; going back restores Keep and then None, the
        // mark it began with.
        for (auto it = before.rbegin(); it != before.rend(); ++it) {
            catalogue.rows[static_cast<std::size_t>(it->first) - 1].mark = it->second;
        }
        throw;
    }
}

void SetMark(SceneCatalogue& catalogue, int index, Mark mark) { SetMarks(catalogue, {{index, mark}}); }

} // namespace sg::review
