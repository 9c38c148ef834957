#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace brivan::bundle {

// The member-name rule of the bundle documents: a leading run of capitals is lower-cased, except
// that its last capital stays when a lower-case letter follows it ("GlobalLight" gives
// "globalLight", "Xx" "xx", "ID" "id"); a name that starts in lower case ("boundsWithFX") is kept.
std::string CamelCase(std::string_view name);

// A member name as the documents write it: the camel-case form of its declared name, made once.
class JsonName {
public:
    explicit JsonName(std::string_view declared);

    // The written name alone.
    std::string_view Name() const { return std::string_view(m_key).substr(1, m_key.size() - 3); }
    // The name quoted and followed by its colon, ready to append.
    std::string_view Key() const { return m_key; }

private:
    std::string m_key;
};

// The written names of an enumeration's members (camel case, quoted), indexed by value.
template <std::size_t N> class JsonEnumNames {
public:
    explicit JsonEnumNames(const std::array<std::string_view, N> &members) {
        for (std::size_t i = 0; i < N; ++i) {
            m_texts[i] = '"' + CamelCase(members[i]) + '"';
        }
    }

    // Throws std::invalid_argument for a value outside the enumeration.
    template <typename Enum> std::string_view operator[](Enum value) const {
        const auto index = static_cast<std::size_t>(value);
        if (index >= N) {
            throw std::invalid_argument("An enumeration value outside its members: " + std::to_string(index));
        }
        return m_texts[index];
    }

private:
    std::array<std::string, N> m_texts;
};

template <typename T> struct IsOptional : std::false_type {};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T> struct IsUniquePtr : std::false_type {};
template <typename T> struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {};
template <typename T> struct IsVector : std::false_type {};
template <typename T> struct IsVector<std::vector<T>> : std::true_type {};

// Writes JSON text without indentation straight into a string. Records write themselves through a
// member function WriteJson(JsonWriter &) or, for records of other libraries, a function
// WriteJson(JsonWriter &, const Record &) beside them; enumerations through a function JsonEnum(value)
// beside them that gives the quoted name.
class JsonWriter {
public:
    // Receives the text of a document in pieces, in order.
    using Sink = std::function<void(std::string_view)>;

    explicit JsonWriter(std::string &out) : m_out(out) {}
    // Hands the text written so far to the sink whenever it has grown past `chunk` bytes (at the
    // end of an object or an array) and starts the buffer afresh, so a large document is never held
    // whole. Flush() hands over the rest.
    JsonWriter(std::string &buffer, Sink sink, std::size_t chunk)
        : m_out(buffer), m_sink(std::move(sink)), m_chunk(chunk) {}

    void Flush() {
        if (m_sink && !m_out.empty()) {
            m_sink(m_out);
            m_out.clear();
        }
    }

    // The calls that every member makes are inline: writing a large document is mostly these.
    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    void Key(const JsonName &name) {
        Separate();
        m_out.append(name.Key());
        m_comma = false;
    }

    void Null();
    void Bool(bool value);
    void Int(std::int64_t value);
    void UInt(std::uint64_t value);
    // Shortest text that reads back as the same number, with ".0" on whole numbers so they read
    // as floating point; null for a value JSON cannot carry (infinite or not a number).
    void Double(double value);
    // Null for a null text; otherwise UTF-8, escaped as JSON requires (a lone surrogate becomes U+FFFD).
    void String(const QString &text);
    // Text that is already JSON, such as a quoted enumeration name.
    void Raw(std::string_view json) {
        Separate();
        m_out.append(json);
        m_comma = true;
    }

    template <typename T> void Write(const T &value);

    template <typename T> void Member(const JsonName &name, const T &value) {
        Key(name);
        Write(value);
    }

    // A member left out of its object when absent (an empty optional or pointer, a null text).
    template <typename T> void MemberUnlessAbsent(const JsonName &name, const T &value) {
        if constexpr (std::is_same_v<T, QString>) {
            if (!value.isNull()) {
                Member(name, value);
            }
        } else if (value) {
            Member(name, value);
        }
    }

private:
    void Separate() {
        if (m_comma) {
            m_out.push_back(',');
        }
    }
    void Open(char bracket) {
        Separate();
        m_out.push_back(bracket);
        m_comma = false;
    }
    void Close(char bracket) {
        m_out.push_back(bracket);
        m_comma = true;
        if (m_out.size() >= m_chunk) {
            Flush();
        }
    }

    std::string &m_out;
    Sink m_sink;
    std::size_t m_chunk = std::numeric_limits<std::size_t>::max();
    bool m_comma = false;
};

template <typename T> void JsonWriter::Write(const T &value) {
    if constexpr (std::is_same_v<T, bool>) {
        Bool(value);
    } else if constexpr (std::is_enum_v<T>) {
        Raw(JsonEnum(value));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        Int(value);
    } else if constexpr (std::is_integral_v<T>) {
        UInt(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        Double(value);
    } else if constexpr (std::is_same_v<T, QString>) {
        String(value);
    } else if constexpr (IsOptional<T>::value || IsUniquePtr<T>::value) {
        if (value) {
            Write(*value);
        } else {
            Null();
        }
    } else if constexpr (IsVector<T>::value) {
        BeginArray();
        for (const auto &item : value) {
            Write(item);
        }
        EndArray();
    } else if constexpr (requires { value.WriteJson(*this); }) {
        value.WriteJson(*this);
    } else {
        WriteJson(*this, value);
    }
}

} // namespace brivan::bundle

namespace brivan::bundle {

// The JSON text of one value: a record, or an array of records.
template <typename T> std::string ToJson(const T &value) {
    std::string text;
    JsonWriter writer(text);
    writer.Write(value);
    return text;
}

// The JSON text of one value, handed to the sink in pieces of about a mebibyte.
template <typename T> void WriteJson(const T &value, const JsonWriter::Sink &sink) {
    constexpr std::size_t Chunk = std::size_t(1) << 20;
    std::string buffer;
    buffer.reserve(Chunk + Chunk / 4);
    JsonWriter writer(buffer, sink, Chunk);
    writer.Write(value);
    writer.Flush();
}

} // namespace brivan::bundle
