/*
 * Screens a query name before CreateQuery joins it to the folder path.
 */
#include "query/QueryName.h"

namespace sg::query {

bool IsSafeQueryName(const std::string& name) {
    if (name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

} // namespace sg::query
