#pragma once

#include "models/Json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

// How the web API's records travel: each record lists its properties once (declared name, member,
// and the wire name where it carries one of its own), and one writer and one reader walk that list.
namespace brivan::client::json {

using Json = nlohmann::ordered_json;

// A reply that is not of the expected shape.
class JsonReadException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Naming {
    CamelCase, // the declared name with its first letter in lower case, unless the property has its own
    SnakeCase, // the declared name in lower case with "_" before each run of capitals, unless it has its own
    Declared,  // the declared name, unless the property has its own
};

template <typename Owner, typename Value> struct Field {
    std::string_view Name; // as declared
    Value Owner::*Member;
    std::string_view Own = {}; // the wire name the property carries of its own, if any
};

template <typename Owner, typename Value>
constexpr Field<Owner, Value> F(std::string_view name, Value Owner::*member, std::string_view own = {}) {
    return {name, member, own};
}

// Specialised for every record: static constexpr auto List = std::tuple{F(...), ...}; a derived
// record lists its own properties first, then its base's, the order in which they are written.
template <typename T> struct Fields;

// Specialised for every enumeration that travels by name: the names in the order of the values 0, 1, ...
template <typename E> struct EnumNames;

std::string WireName(std::string_view declared, std::string_view own, Naming naming);
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// The wire form of a date-time: ISO 8601, fractions only when there are milliseconds, "Z" for UTC;
// a date-time without a value is "0001-01-01T00:00:00".
std::string WriteDateTime(const QDateTime &value);
QDateTime ReadDateTime(const Json &value, std::string_view name);

namespace detail {

template <typename T> struct IsOptional : std::false_type {};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T> struct IsVector : std::false_type {};
template <typename T> struct IsVector<std::vector<T>> : std::true_type {};
template <typename T, typename = void> struct IsRecord : std::false_type {};
template <typename T> struct IsRecord<T, std::void_t<decltype(Fields<T>::List)>> : std::true_type {};
template <typename T, typename = void> struct IsNamedEnum : std::false_type {};
template <typename T> struct IsNamedEnum<T, std::void_t<decltype(EnumNames<T>::List)>> : std::true_type {};

[[noreturn]] void Fail(std::string_view name, std::string_view expected);

std::string Text(const QString &text);
QString ReadText(const Json &value, std::string_view name);
std::int64_t ReadWhole(const Json &value, std::string_view name, std::int64_t min, std::int64_t max);

template <typename T> Json WriteValue(const T &value, Naming naming);

template <typename T> Json WriteRecord(const T &record, Naming naming) {
    Json json = Json::object();
    std::apply(
        [&](const auto &...field) {
            ((json[WireName(field.Name, field.Own, naming)] = WriteValue(record.*(field.Member), naming)),
             ...);
        },
        Fields<T>::List);
    return json;
}

template <typename T> Json WriteValue(const T &value, Naming naming) {
    if constexpr (std::is_same_v<T, QString>) {
        return value.isNull() ? Json(nullptr) : Json(Text(value));
    } else if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        return Json(WriteDateTime(value));
    } else if constexpr (std::is_same_v<T, QUrl>) {
        return value.isEmpty() ? Json(nullptr) : Json(value.toString(QUrl::FullyEncoded).toStdString());
    } else if constexpr (std::is_same_v<T, QStringList>) {
        Json array = Json::array();
        for (const QString &item : value) {
            array.push_back(WriteValue(item, naming));
        }
        return array;
    } else if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (IsOptional<T>::value) {
        return value ? WriteValue(*value, naming) : Json(nullptr);
    } else if constexpr (IsVector<T>::value) {
        Json array = Json::array();
        for (const auto &item : value) {
            array.push_back(WriteValue(item, naming));
        }
        return array;
    } else if constexpr (IsNamedEnum<T>::value) {
        const auto index = static_cast<std::size_t>(value);
        if (index < EnumNames<T>::List.size()) {
            return Json(std::string(EnumNames<T>::List[index]));
        }
        return Json(static_cast<std::int64_t>(value));
    } else {
        static_assert(IsRecord<T>::value, "no JSON form for this type");
        return WriteRecord(value, naming);
    }
}

template <typename T> void ReadValue(const Json &json, T &out, std::string_view name);

template <typename T> void ReadRecord(const Json &json, T &record, std::string_view name) {
    if (!json.is_object()) {
        Fail(name, "an object");
    }
    for (const auto &[key, value] : json.items()) {
        std::apply(
            [&](const auto &...field) {
                // Names match ignoring case; a member the record does not know is skipped.
                (void)((SameNameIgnoringCase(key, WireName(field.Name, field.Own, Naming::CamelCase))
                            ? (ReadValue(value, record.*(field.Member), key), true)
                            : false) ||
                       ...);
            },
            Fields<T>::List);
    }
}

template <typename T> void ReadValue(const Json &json, T &out, std::string_view name) {
    if (json.is_null()) {
        // Null is what an absent property reads as: the type's empty value.
        out = T{};
        return;
    }
    if constexpr (std::is_same_v<T, QString>) {
        out = ReadText(json, name);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) {
            Fail(name, "true or false");
        }
        out = json.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        out = static_cast<T>(
            ReadWhole(json, name, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) {
            Fail(name, "a number");
        }
        out = json.get<T>();
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        out = ReadDateTime(json, name);
    } else if constexpr (std::is_same_v<T, QUrl>) {
        const QString text = ReadText(json, name);
        QUrl url(text, QUrl::StrictMode);
        if (!text.isEmpty() && !url.isValid()) {
            Fail(name, "an address");
        }
        out = url;
    } else if constexpr (std::is_same_v<T, QStringList>) {
        if (!json.is_array()) {
            Fail(name, "an array");
        }
        out.clear();
        for (const Json &item : json) {
            out.push_back(item.is_null() ? QString() : ReadText(item, name));
        }
    } else if constexpr (std::is_same_v<T, Json>) {
        out = json;
    } else if constexpr (IsOptional<T>::value) {
        typename T::value_type value{};
        ReadValue(json, value, name);
        out = std::move(value);
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) {
            Fail(name, "an array");
        }
        out.clear();
        for (const Json &item : json) {
            typename T::value_type value{};
            ReadValue(item, value, name);
            out.push_back(std::move(value));
        }
    } else if constexpr (IsNamedEnum<T>::value) {
        // A member name in any letter case, or the member's number.
        if (json.is_string()) {
            const auto &text = json.get_ref<const std::string &>();
            const auto &names = EnumNames<T>::List;
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (SameNameIgnoringCase(text, names[i])) {
                    out = static_cast<T>(i);
                    return;
                }
            }
            Fail(name, "the name of a role");
        }
        out = static_cast<T>(ReadWhole(json, name, std::numeric_limits<std::int32_t>::min(),
                                       std::numeric_limits<std::int32_t>::max()));
    } else {
        static_assert(IsRecord<T>::value, "no JSON form for this type");
        ReadRecord(json, out, name);
    }
}

} // namespace detail

template <typename T> Json Write(const T &value, Naming naming = Naming::CamelCase) {
    return detail::WriteValue(value, naming);
}

// Reads a value of T; JsonReadException when the JSON is not of its shape.
template <typename T> T Read(const Json &json) {
    T value{};
    detail::ReadValue(json, value, "the value");
    return value;
}

// JSON text of the web API's bodies: two-blank indentation when asked, UTF-8.
std::string Dump(const Json &json, bool indented);

// Reading a record follows its nesting and an untyped value is copied level by level, so text
// nested deeper than this is not read: no reply of the service comes near it, and a small reply
// nested far deeper would use up the stack.
constexpr int MaxNesting = 512;

// Whether the text nests arrays and objects deeper than the limit (brackets inside texts do not
// count). Linear in the text and without recursion.
bool NestedDeeperThan(std::string_view text, int limit);

} // namespace brivan::client::json
