#include "json/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <initializer_list>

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

// Writes the JSON escape of an ASCII character; returns the end of what was written.
char *AppendEscaped(char *out, char16_t unit) {
    static constexpr char Hex[] = "0123456789abcdef";
    const char *shortForm = unit == u'"'    ? "\\\""
                            : unit == u'\\' ? "\\\\"
                            : unit == u'\b' ? "\\b"
                            : unit == u'\f' ? "\\f"
                            : unit == u'\n' ? "\\n"
                            : unit == u'\r' ? "\\r"
                            : unit == u'\t' ? "\\t"
                                            : nullptr;
    if (shortForm) {
        *out++ = shortForm[0];
        *out++ = shortForm[1];
        return out;
    }
    for (const char c : {'\\', 'u', '0', '0', Hex[unit >> 4], Hex[unit & 0xF]}) {
        *out++ = c;
    }
    return out;
}

// Writes the UTF-8 form of a character outside ASCII; returns the end of what was written.
char *AppendUtf8(char *out, char32_t code) {
    if (code < 0x800) {
        *out++ = static_cast<char>(0xC0 | (code >> 6));
    } else if (code < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (code >> 12));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (code >> 18));
        *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    }
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
    return out;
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
    // Room for the worst case, every unit escaped as six bytes, then cut to what was written: far
    // cheaper than growing the text byte by byte.
    const std::size_t start = m_out.size();
    const qsizetype size = text.size();
    m_out.resize(start + 6 * static_cast<std::size_t>(size) + 2);
    char *out = m_out.data() + start;
    *out++ = '"';
    const char16_t *units = reinterpret_cast<const char16_t *>(text.utf16());
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        if (unit < 0x80 && unit >= 0x20 && unit != u'"' && unit != u'\\') {
            *out++ = static_cast<char>(unit);
        } else if (unit < 0x80) {
            out = AppendEscaped(out, unit);
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
            out = AppendUtf8(out, QChar::surrogateToUcs4(unit, units[i + 1]));
            ++i;
        } else {
            // A lone surrogate has no UTF-8 form of its own.
            out = AppendUtf8(out, QChar::isSurrogate(unit) ? 0xFFFD : unit);
        }
    }
    *out++ = '"';
    m_out.resize(static_cast<std::size_t>(out - m_out.data()));
    m_comma = true;
}

} // namespace brivan::bundle
