#pragma once
// Tests that run once with each engine a batch can load the gateway's pages
// with; the test's parameter is the engine's name, for BatchRig::UseEngine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sge2e {

inline const std::vector<std::string> kEngines = {"browser", "fetcher"};

class WithEachEngine : public ::testing::TestWithParam<std::string> {};

inline std::string EngineName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

} // namespace sge2e
