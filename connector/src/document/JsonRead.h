#pragma once

#include "document/JsonReadException.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <optional>
#include <string>
#include <string_view>

// What both readers of the design application's replies share: simdjson's DOM for the document,
// nlohmann for the small replies.
namespace brivan::xd::JsonRead {

[[noreturn]] inline void Fail(const std::string &message) {
    throw JsonReadException(message);
}

// Whether a member name (or an error code) equals lowerName ignoring case. The plug-in's names and
// codes are ASCII, so only ASCII letters fold; any other byte compares as it is.
constexpr bool KeyIs(std::string_view key, std::string_view lowerName) {
    if (key.size() != lowerName.size()) {
        return false;
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != lowerName[i]) {
            return false;
        }
    }
    return true;
}

// The members of a record, or none when the value is not a JSON object.
inline std::optional<simdjson::dom::object> Members(simdjson::dom::element value) {
    simdjson::dom::object object;
    if (value.get(object) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    return object;
}

inline auto Members(const nlohmann::json &value) -> std::optional<decltype(value.items())> {
    if (!value.is_object()) {
        return std::nullopt;
    }
    return value.items();
}

// Walks the members of a record in the order its reader gives them; a member whose value is null
// counts as absent. A value that is not a record fails, named by `what`.
template <typename Value, typename Read>
void ForEachMember(const Value &value, std::string_view what, Read read) {
    const auto members = Members(value);
    if (!members) {
        Fail(std::string(what) + " must be a JSON object");
    }
    for (auto &&[key, member] : *members) {
        if (!member.is_null()) {
            read(std::string_view(key), member);
        }
    }
}

} // namespace brivan::xd::JsonRead
