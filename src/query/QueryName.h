#pragma once
#include <string>

namespace sg::query {

// True when the query name, joined to the query folder, names a file inside
// that folder: no "/", no NUL, and not "." or "..".
bool IsSafeQueryName(const std::string& name);

} // namespace sg::query
