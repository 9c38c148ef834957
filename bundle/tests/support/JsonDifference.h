/*
 * Compares two JSON trees depth first and describes the first mismatch as a path such as
 * $.colors[1].red with both values. An empty string means agreement, so each recursive call hands
 * the first non-empty text straight up.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace brivan::bundle::test {

// The first place where the two differ, or nothing. Numbers agree within a relative 1e-12, as the
// angles come from trigonometry; everything else must be equal.
inline std::string JsonDifference(const nlohmann::json &expected, const nlohmann::json &actual, const std::string &path = "$") {
    // Comes before the type check because the library keeps integers and floating-point numbers as
    // different types, and 5 must match 5.0. The tolerance never drops below 1e-12, so values near
    // 0 are compared absolutely; for 180 it is 1.8e-10.
    if (expected.is_number() && actual.is_number()) {
        const double a = expected.get<double>();
        const double b = actual.get<double>();
        return std::abs(a - b) <= 1e-12 * std::max({1.0, std::abs(a), std::abs(b)})
                   ? ""
                   : path + ": expected " + expected.dump() + ", got " + actual.dump();
    }
    if (expected.type() != actual.type()) {
        return path + ": expected " + expected.dump() + ", got " + actual.dump();
    }
    if (expected.is_object()) {
        for (const auto &[key, value] : expected.items()) {
            // Must precede the lookup below: operator[] on a const object requires the key to
            // exist.
            if (!actual.contains(key)) {
                return path + "." + key + ": missing";
            }
            if (auto difference = JsonDifference(value, actual[key], path + "." + key); !difference.empty()) {
                return difference;
            }
        }
        // The first loop sees only expected keys, so extra ones need this second pass.
        for (const auto &item : actual.items()) {
            if (!expected.contains(item.key())) {
                return path + "." + item.key() + ": not expected";
            }
        }
        return "";
    }
    if (expected.is_array()) {
        // Equal lengths make the shared index below valid for both arrays.
        if (expected.size() != actual.size()) {
            return path + ": expected " + std::to_string(expected.size()) + " entries, got " +
                   std::to_string(actual.size());
        }
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (auto difference = JsonDifference(expected[i], actual[i], path + "[" + std::to_string(i) + "]");
                !difference.empty()) {
                return difference;
            }
        }
        return "";
    }
    return expected == actual ? "" : path + ": expected " + expected.dump() + ", got " + actual.dump();
}

} // namespace brivan::bundle::test
