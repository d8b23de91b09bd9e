#pragma once
// Arbitrary bytes as a query file chosen in the open dialog; Load query reads
// the latitude/longitude box out of it. The boxes it sets are checked against
// a model of field reading and of the four bound keys; nothing else may change.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "harness_common.h"
#include "query/PlainNumberText.h"
#include "query/QueryHandlers.h"
#include "state/DownloadState.h"
#include "state/Dialogs.h"
#include "state/FileChannels.h"
#include "state/StepError.h"
#include "state/TextValues.h"
#include "support/FakeQueryWindow.h"
#include "support/TempDir.h"

namespace sg::fuzz {
namespace query_model {

inline constexpr const char* kTitle = "fuzz.query";

// The fields of a text, in reading order: blanks and tabs before a field
// skipped; a quoted field up to the closing quote, the rest up to the next
// comma passed over; otherwise up to the next comma or the line end.
inline std::vector<std::string> Fields(const std::string& text) {
    std::vector<std::string> fields;
    for (const std::string& line : SplitLines(text)) {
        std::size_t pos = 0;
        const std::size_t n = line.size();
        for (;;) {
            while (pos < n && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
            std::size_t stop;
            if (pos < n && line[pos] == '"') {
                std::size_t close = line.find('"', pos + 1);
                if (close == std::string::npos) close = n;
                fields.push_back(line.substr(pos + 1, close - pos - 1));
                const std::size_t comma = close < n ? line.find(',', close + 1) : std::string::npos;
                stop = comma == std::string::npos ? n : comma;
            } else {
                const std::size_t comma = line.find(',', pos);
                stop = comma == std::string::npos ? n : comma;
                fields.push_back(line.substr(pos, stop - pos));
            }
            if (stop >= n) break;
            pos = stop + 1;
        }
    }
    return fields;
}

// A plain number text: optional minus, digits, optional fraction, optional
// exponent; no blanks; a finite value.
inline bool IsPlainNumber(const std::string& text) {
    if (text.empty() || text.size() > 32) return false;
    std::size_t i = 0;
    if (text[i] == '-') ++i;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        std::size_t fraction = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++fraction;
        if (fraction == 0) return false;
    }
    if (digits == 0) return false;
    if (i < text.size() && text[i] == 'e') {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponent = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++exponent;
        if (exponent == 0) return false;
    }
    if (i != text.size()) return false;
    return std::isfinite(std::strtod(text.c_str(), nullptr));
}

struct Rig {
    sg::test::TempDir dir{ScratchParent()};
};

inline Rig& TheRig() {
    static Rig rig;
    return rig;
}

} // namespace query_model

inline int RunQueryLoader(const std::uint8_t* data, std::size_t size) {
    using namespace query_model;
    using sg::query::QueryBox;
    Rig& rig = TheRig();
    const std::string text = Bytes(data, size);
    ClearFolder(rig.dir.path());
    rig.dir.write(kTitle, text);
    const std::string path = rig.dir.file(kTitle);

    sg::DownloadState state;
    sg::FileChannels files;
    sg::test::FakeQueryWindow window;
    const std::map<QueryBox, std::string> initial = {
        {QueryBox::QueryFolder, "Dir where to place file"}, {QueryBox::QueryName, "Query Name"},
        {QueryBox::NLat, "North Latitude"}, {QueryBox::SLat, "South Latitude"},
        {QueryBox::WLon, "West Longitude"}, {QueryBox::ELon, "East Longitude"},
        {QueryBox::WorkFolder, "Working Dir"}};
    window.texts = initial;
    window.tab = 0;
    window.openReplies.push_back(sg::ChosenFile{path, kTitle});
    sg::query::QueryMemory memory;
    sg::query::QueryContext ctx{state, files, window, window, memory};

    // The model: the boxes as the fields set them, up to the first failing field.
    std::map<QueryBox, std::string> expected = initial;
    expected[QueryBox::QueryFolder] = rig.dir.folder();
    struct Key {
        const char* word;
        QueryBox box;
        const char* suffix;
    };
    static const Key keys[] = {{"NORTH", QueryBox::NLat, "_LATITUDE"},
                               {"SOUTH", QueryBox::SLat, "_LATITUDE"},
                               {"EAST", QueryBox::ELon, "_LONGITUDE"},
                               {"WEST", QueryBox::WLon, "_LONGITUDE"}};
    bool failed = false;
    for (const std::string& field : Fields(text)) {
        for (const Key& key : keys) {
            if (!Has(field, key.word)) continue;
            const std::size_t at = field.find(key.suffix);
            if (at == std::string::npos) {
                failed = true;
                break;
            }
            const std::size_t after = at + std::string(key.suffix).size();
            const std::size_t equals = field.find('=', after);
            const std::string value = field.substr(equals == std::string::npos ? after : equals + 1);
            try {
                expected[key.box] = sg::query::PlainNumberText(sg::NumericValue(value));
            } catch (const sg::StepError&) {
                failed = true;  // beyond the range of a real number
            }
            break;
        }
        if (failed) break;
    }

    sg::query::LoadQuery(ctx);

    Check(!files.IsOpen(1) && !files.IsOpen(2), "a channel stayed open after Load query");
    Check(window.messages.empty(), "Load query showed a message");
    Check(window.tab == 0, "Load query changed the tab");
    Check(state.queryFolder.empty() && state.workFolder.empty(), "Load query changed the folders");
    Check(memory.lastPath == path && memory.lastTitle == kTitle, "the dialog's choice was not kept");
    Check(window.texts == expected, "the boxes differ from the fields of the file");
    for (QueryBox box : {QueryBox::NLat, QueryBox::SLat, QueryBox::WLon, QueryBox::ELon}) {
        const std::string& shown = window.texts[box];
        Check(shown == initial.at(box) || IsPlainNumber(shown), "a box holds no plain number text");
    }
    Check(FileNames(rig.dir.path()) == std::set<std::string>{kTitle}, "Load query wrote a file");
    Check(rig.dir.read(kTitle) == text, "Load query changed the query file");
    return 0;
}

} // namespace sg::fuzz
