#include "review/SceneMarks.h"

#include <charconv>
#include <fstream>
#include <filesystem>

#include "state/ReplaceFile.h"
#include "state/StepError.h"

namespace sg::review {
namespace {

std::string MarksPath(const std::string& folder) { return folder + kMarksFileName; }

// "index<TAB>image<TAB>mark"; the image is what lies between the first and
// the last tab, so a name holding a tab still reads back.
bool ParseLine(std::string_view line, int& index, MarkLine& entry) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t first = line.find('\t');
    const std::size_t last = line.rfind('\t');
    if (first == std::string_view::npos || last == first) return false;
    const std::string_view number = line.substr(0, first);
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), index);
    if (ec != std::errc() || end != number.data() + number.size() || index < 1) return false;
    const std::optional<Mark> mark = MarkFromText(line.substr(last + 1));
    if (!mark) return false;
    entry.image = std::string(line.substr(first + 1, last - first - 1));
    entry.mark = *mark;
    return true;
}

std::string MarksText(const SceneCatalogue& catalogue) {
    std::string text;
    for (const SceneRow& row : catalogue.rows) {
        if (row.mark == Mark::None) continue;
        text += std::to_string(row.index);
        text += '\t';
        text += row.image;
        text += '\t';
        text += MarkText(row.mark);
        text += '\n';
    }
    return text;
}

} // namespace

std::map<int, MarkLine> ReadMarksFile(const std::string& folder) {
    std::map<int, MarkLine> lines;
    const std::string path = MarksPath(folder);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) throw sg::StepError("Reading " + path + " failed");
        return lines;
    }
    std::string line;
    while (std::getline(in, line)) {
        int index = 0;
        MarkLine entry;
        if (ParseLine(line, index, entry)) lines[index] = std::move(entry);
    }
    if (in.bad()) throw sg::StepError("Reading " + path + " failed");
    return lines;
}

void ApplyMarks(SceneCatalogue& catalogue) {
    const std::map<int, MarkLine> lines = ReadMarksFile(catalogue.folder);
    for (SceneRow& row : catalogue.rows) {
        const auto it = lines.find(row.index);
        row.mark = it != lines.end() && it->second.image == row.image ? it->second.mark : Mark::None;
    }
}

void SaveMarks(const SceneCatalogue& catalogue) { sg::ReplaceFile(MarksPath(catalogue.folder), MarksText(catalogue), sg::ReplaceOptions::Synced()); }

void SetMark(SceneCatalogue& catalogue, int index, Mark mark) {
    if (index < 1 || static_cast<std::size_t>(index) > catalogue.rows.size()) {
        throw sg::StepError("Marking scene " + std::to_string(index) + ": the listing has no such scene");
    }
    SceneRow& row = catalogue.rows[static_cast<std::size_t>(index) - 1];
    if (mark != Mark::None && row.image.find_first_of("\r\n") != std::string::npos) {
        throw sg::StepError("Marking scene " + std::to_string(index) + ": its image name holds a line break");
    }
    const Mark before = row.mark;
    row.mark = mark;
    try {
        SaveMarks(catalogue);
    } catch (...) {
        row.mark = before;
        throw;
    }
}

} // namespace sg::review
