#include "json/JsonWriter.h"

#include <charconv>
#include <cmath>

namespace brivan::bundle {

namespace {

bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}

char ToLower(char c) {
    return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

void AppendEscaped(std::string &out, char16_t unit) {
    static constexpr char Hex[] = "0123456789abcdef";
    switch (unit) {
    case u'"':
        out += "\\\"";
        return;
    case u'\\':
        out += "\\\\";
        return;
    case u'\b':
        out += "\\b";
        return;
    case u'\f':
        out += "\\f";
        return;
    case u'\n':
        out += "\\n";
        return;
    case u'\r':
        out += "\\r";
        return;
    case u'\t':
        out += "\\t";
        return;
    default:
        out += "\\u00";
        out.push_back(Hex[unit >> 4]);
        out.push_back(Hex[unit & 0xF]);
    }
}

void AppendUtf8(std::string &out, char32_t code) {
    if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    }
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
}

} // namespace

std::string CamelCase(std::string_view name) {
    std::string result(name);
    std::size_t run = 0;
    while (run < result.size() && IsUpper(result[run])) {
        ++run;
    }
    // "URLValue": the V starts the next word and stays; "ID" and "Xx" lose every capital of the run.
    const bool lowerFollows = run < result.size() && IsLower(result[run]);
    const std::size_t lowered = lowerFollows && run > 1 ? run - 1 : run;
    for (std::size_t i = 0; i < lowered; ++i) {
        result[i] = ToLower(result[i]);
    }
    return result;
}

JsonName::JsonName(std::string_view declared) : m_key('"' + CamelCase(declared) + "\":") {}

void JsonWriter::BeginObject() {
    Separate();
    m_out.push_back('{');
    m_comma = false;
}

void JsonWriter::EndObject() {
    m_out.push_back('}');
    m_comma = true;
}

void JsonWriter::BeginArray() {
    Separate();
    m_out.push_back('[');
    m_comma = false;
}

void JsonWriter::EndArray() {
    m_out.push_back(']');
    m_comma = true;
}

void JsonWriter::Key(const JsonName &name) {
    Separate();
    m_out.append(name.Key());
    m_comma = false;
}

void JsonWriter::Null() {
    Raw("null");
}

void JsonWriter::Bool(bool value) {
    Raw(value ? "true" : "false");
}

void JsonWriter::Int(std::int64_t value) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    Raw(std::string_view(text, static_cast<std::size_t>(end - text)));
}

void JsonWriter::UInt(std::uint64_t value) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    Raw(std::string_view(text, static_cast<std::size_t>(end - text)));
}

void JsonWriter::Double(double value) {
    if (!std::isfinite(value)) {
        Null();
        return;
    }
    char text[32];
    char *end = std::to_chars(text, text + sizeof text - 2, value).ptr;
    if (std::string_view(text, static_cast<std::size_t>(end - text)).find_first_of(".e") ==
        std::string_view::npos) {
        *end++ = '.';
        *end++ = '0';
    }
    Raw(std::string_view(text, static_cast<std::size_t>(end - text)));
}

void JsonWriter::String(const QString &text) {
    if (text.isNull()) {
        Null();
        return;
    }
    Separate();
    m_out.reserve(m_out.size() + static_cast<std::size_t>(text.size()) + 2);
    m_out.push_back('"');
    const char16_t *units = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        if (unit < 0x80) {
            if (unit < 0x20 || unit == u'"' || unit == u'\\') {
                AppendEscaped(m_out, unit);
            } else {
                m_out.push_back(static_cast<char>(unit));
            }
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
            AppendUtf8(m_out, QChar::surrogateToUcs4(unit, units[i + 1]));
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            AppendUtf8(m_out, 0xFFFD);
        } else {
            AppendUtf8(m_out, unit);
        }
    }
    m_out.push_back('"');
    m_comma = true;
}

void JsonWriter::String(std::string_view ascii) {
    Separate();
    m_out.push_back('"');
    for (const char c : ascii) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\') {
            AppendEscaped(m_out, static_cast<char16_t>(c));
        } else {
            m_out.push_back(c);
        }
    }
    m_out.push_back('"');
    m_comma = true;
}

void JsonWriter::Raw(std::string_view json) {
    Separate();
    m_out.append(json);
    m_comma = true;
}

} // namespace brivan::bundle
