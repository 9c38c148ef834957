#pragma once

#include "api/ApiExceptions.h"
#include "json/JsonMapping.h"

#include <QString>

#include <optional>

namespace brivan::client {

// A typed store of user data under text keys, kept across runs. Each value is kept as JSON text with
// the declared property names; anything with a JSON form (a record of the web API, a text, a
// number, a list) can be stored.
class IUserDataProvider {
public:
    virtual ~IUserDataProvider() = default;

    // The value under the name; BrivanApplicationException when none is stored or it does not
    // read as a T.
    template <typename T> T GetData(const QString &name) const {
        const std::optional<QString> text = ReadText(name);
        if (!text) {
            throw BrivanApplicationException("No user data is stored under \"" + name.toStdString() + "\".");
        }
        const json::Json parsed = json::Json::parse(text->toStdString(), nullptr, false);
        try {
            if (parsed.is_discarded()) {
                throw json::JsonReadException("the text is not JSON");
            }
            return json::Read<T>(parsed);
        } catch (const json::JsonReadException &e) {
            throw BrivanApplicationException("The user data under \"" + name.toStdString() +
                                             "\" cannot be read: " + e.what());
        }
    }

    // Stores the value under the name, replacing an earlier one.
    template <typename T> void SetData(const QString &name, const T &value) {
        WriteText(name,
                  QString::fromStdString(json::Dump(json::Write(value, json::Naming::Declared), false)));
    }

    virtual bool HasData(const QString &name) const = 0;

    // False, and T's default, when nothing is stored under the name; a stored value that does not
    // read as a T fails as in GetData.
    template <typename T> bool TryGetData(const QString &name, T &data) const {
        if (!HasData(name)) {
            data = T{};
            return false;
        }
        data = GetData<T>(name);
        return true;
    }

    virtual void RemoveData(const QString &name) = 0;
    // Removes every entry.
    virtual void Clear() = 0;

protected:
    // The stored JSON text under the name, or nothing.
    virtual std::optional<QString> ReadText(const QString &name) const = 0;
    virtual void WriteText(const QString &name, const QString &text) = 0;
};

} // namespace brivan::client
