#pragma once

#include <QString>

#include <optional>

namespace brivan::platform {

// The application's local settings: a small store of texts under text keys that lasts across
// launches. Keys are compared exactly (letter case counts) and may not be empty.
class ILocalSettings {
public:
    virtual ~ILocalSettings() = default;

    // The text under the key, or nothing when the key holds no value.
    virtual std::optional<QString> Value(const QString &key) const = 0;
    // Stores the text under the key, replacing an earlier value; it is on disk when this returns.
    virtual void SetValue(const QString &key, const QString &value) = 0;
    virtual bool Contains(const QString &key) const = 0;
    // Removes the key's value; nothing happens when it holds none.
    virtual void Remove(const QString &key) = 0;
    // Removes every value.
    virtual void Clear() = 0;
};

} // namespace brivan::platform
