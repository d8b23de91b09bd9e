/*
 * Filters the header lines of an answer one at a time, with no state but the answer itself, so
 * lines must come in the order received.
 */
#include "net/AnswerHeaders.h"

#include <cctype>
#include <string>

namespace sg::net {

void TakeHeaderLine(std::string_view line, download::HttpAnswer& answer) {
    if (line.rfind("HTTP/", 0) == 0) {
        answer.contentType.clear();
        answer.retryAfter.clear();
        return;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return;
    std::string name(line.substr(0, colon));
    // Header names ignore case, so they are compared in lower case.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ')) {
        value.remove_suffix(1);
    }
    // A header that comes again replaces the earlier value.
    if (name == "content-type") answer.contentType = value;
    if (name == "retry-after") answer.retryAfter = value;
}

} // namespace sg::net
