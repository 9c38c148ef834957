#pragma once

#include <algorithm>
#include <cctype>
#include <concepts>
#include <ostream>
#include <string>

namespace brivan::test {

// One row of a table-driven test (TEST_P). Its name names the generated test and the case in
// failure messages:
//
//     struct LaunchCase : brivan::test::NamedCase { QString address; bool answer; };
//     class LaunchTest : public ::testing::TestWithParam<LaunchCase> {};
//     INSTANTIATE_TEST_SUITE_P(Addresses, LaunchTest, ::testing::Values(LaunchCase{{"Https"}, ...}),
//                              brivan::test::CaseName);
struct NamedCase {
    std::string name;
};

// Found through the case's base class; more specialised than gtest's own printer.
template <std::derived_from<NamedCase> Case> void PrintTo(const Case &c, std::ostream *out) {
    *out << c.name;
}

// The case's name as a test name: gtest allows only letters, digits and underscores.
inline constexpr auto CaseName = [](const auto &info) {
    std::string name = info.param.name;
    std::replace_if(
        name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
};

} // namespace brivan::test
