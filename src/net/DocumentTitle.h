#pragma once
// The title of an HTML document as a browser gives it: the text of the first
// title element of the document's head, with leading and trailing white space
// removed and every run of white space inside taken as one space. nullopt when
// the head has no title element, or an empty one. Only the head is parsed (up
// to the end of its first title, never past <body> or any other element of the
// body), so the memory it takes does not grow with the rest of the page: a
// title that stands in the body is not read.
#include <optional>
#include <string>
#include <string_view>

namespace sg::net {

std::optional<std::string> DocumentTitle(std::string_view html);

// What DocumentTitle hands to the HTML parser: the part of the head up to the
// end of its first title, each run of comments (and of the other markup that
// makes only a comment node, a doctype among them) standing as one space.
// Found in one pass over the page, so its time and its size grow no more than
// linearly with the page, and a head of comments costs the parser nothing.
std::string TitleSource(std::string_view html);

} // namespace sg::net
