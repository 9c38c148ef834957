#include "json/JsonMapping.h"

#include "api/StringExtensions.h"

#include <cmath>

namespace brivan::client::json {

std::string WireName(std::string_view declared, std::string_view own, Naming naming) {
    if (!own.empty()) {
        return std::string(own);
    }
    std::string name(declared);
    switch (naming) {
    case Naming::Declared:
        break;
    case Naming::CamelCase:
        if (!name.empty() && name[0] >= 'A' && name[0] <= 'Z') {
            name[0] = static_cast<char>(name[0] - 'A' + 'a');
        }
        break;
    case Naming::SnakeCase:
        name = StringExtensions::ToDelimitedString(QString::fromStdString(name), QStringLiteral("_"))
                   .toStdString();
        break;
    }
    return name;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::string WriteDateTime(const QDateTime &value) {
    if (!value.isValid()) {
        return "0001-01-01T00:00:00";
    }
    const Qt::DateFormat format = value.time().msec() != 0 ? Qt::ISODateWithMs : Qt::ISODate;
    return value.toString(format).toStdString();
}

QDateTime ReadDateTime(const Json &value, std::string_view name) {
    const QString text = detail::ReadText(value, name);
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        detail::Fail(name, "an ISO 8601 date-time");
    }
    return parsed;
}

std::string Dump(const Json &json, bool indented) {
    return json.dump(indented ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

bool NestedDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inText = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inText) {
            if (c == '\\') {
                ++i; // the escaped character, a quote included
            } else if (c == '"') {
                inText = false;
            }
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

namespace detail {

void Fail(std::string_view name, std::string_view expected) {
    throw JsonReadException("'" + std::string(name) + "' must be " + std::string(expected));
}

std::string Text(const QString &text) {
    return text.toStdString();
}

QString ReadText(const Json &value, std::string_view name) {
    if (!value.is_string()) {
        Fail(name, "text");
    }
    return QString::fromStdString(value.get_ref<const std::string &>());
}

std::int64_t ReadWhole(const Json &value, std::string_view name, std::int64_t min, std::int64_t max) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (number <= static_cast<std::uint64_t>(max)) {
                return static_cast<std::int64_t>(number);
            }
        } else {
            const auto number = value.get<std::int64_t>();
            if (number >= min && number <= max) {
                return number;
            }
        }
    } else if (value.is_number_float()) {
        // A whole number written with a fraction ("3.0") is still that number.
        const double number = value.get<double>();
        if (std::isfinite(number) && std::trunc(number) == number && number >= static_cast<double>(min) &&
            number <= static_cast<double>(max)) {
            return static_cast<std::int64_t>(number);
        }
    }
    Fail(name, "a whole number in range");
}

} // namespace detail

} // namespace brivan::client::json
