#pragma once
// Arbitrary bytes as a page the fetcher engine loads: its title as the batch
// reads it. Checks that the title is what a browser shows (no white space at
// either end, none but single blanks inside), and that what comes after a
// <body> tag that stands as a tag never changes it: a page nested forty
// thousand tags deep after it gives the same title, at no cost in memory (the run's RSS limit catches a
// parser given the whole of it).
#include <cstdint>
#include <optional>
#include <string>

#include "harness_common.h"
#include "net/DocumentTitle.h"

namespace sg::fuzz {

inline const std::string& DeepNesting() {
    static const std::string nested = [] {
        std::string text;
        for (int i = 0; i < 40000; ++i) text += "<q>";
        return text;
    }();
    return nested;
}

inline bool Collapsed(const std::string& title) {
    if (title.empty()) return false;
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; };
    if (space(title.front()) || space(title.back())) return false;
    for (std::size_t i = 0; i < title.size(); ++i) {
        if (title[i] != ' ' && space(title[i])) return false;
        if (title[i] == ' ' && i + 1 < title.size() && title[i + 1] == ' ') return false;
    }
    return true;
}

inline int RunDocumentTitle(const std::uint8_t* data, std::size_t size) {
    const std::string page = Bytes(data, size);
    const std::optional<std::string> title = sg::net::DocumentTitle(page);
    Check(!title || Collapsed(*title), "the title keeps white space a browser strips");

    // A <body> tag and a title after it that leave the title as it was: the
    // tag stood as a tag (not inside a title, a script or an open tag), so
    // nothing after it changes the title.
    const std::optional<std::string> marked = sg::net::DocumentTitle(page + "<body><title>m</title>");
    Check(!marked || Collapsed(*marked), "the title keeps white space a browser strips");
    if (marked == title) {
        Check(sg::net::DocumentTitle(page + "<body>" + DeepNesting() + "<title>late</title>") == title,
              "what follows <body> changed the title");
    }
    return 0;
}

} // namespace sg::fuzz
