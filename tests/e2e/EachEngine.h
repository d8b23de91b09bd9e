#pragma once
// Tests that run once with each engine a batch can load the gateway's pages
// with; the test's parameter is the engine's name, for GatewayRig::UseEngine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sg::test::e2e {

inline const std::vector<std::string> kEngines = {"browser", "fetcher"};

class WithEachEngine : public ::testing::TestWithParam<std::string> {};

inline std::string EngineName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

} // namespace sg::test::e2e
