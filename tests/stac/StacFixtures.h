#pragma once
#include <string>

#include "support/TempDir.h"

namespace sg::test {

// A file of tests/fixtures/stac.
inline std::string StacFixture(const std::string& name) {
    return TempDir::ReadFile(std::string(SG_FIXTURES_DIR) + "/stac/" + name);
}

} // namespace sg::test
