#pragma once
// The title of an HTML document as a browser gives it: the text of the first
// title element, with leading and trailing white space removed and every run
// of white space inside taken as one space. nullopt when the document has no
// title element, or an empty one.
#include <optional>
#include <string>
#include <string_view>

namespace sg {

std::optional<std::string> DocumentTitle(std::string_view html);

} // namespace sg
