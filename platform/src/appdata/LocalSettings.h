#pragma once

#include "ILocalSettings.h"

namespace brivan::platform {

// Local settings in one INI file. Every change is written through at once, so nothing is lost
// when the program ends abruptly; a file that cannot be written fails the change with
// brivan::IOException naming the file.
class LocalSettings : public ILocalSettings {
public:
    explicit LocalSettings(QString path);

    std::optional<QString> Value(const QString &key) const override;
    void SetValue(const QString &key, const QString &value) override;
    bool Contains(const QString &key) const override;
    void Remove(const QString &key) override;
    void Clear() override;

private:
    QString m_path;
};

} // namespace brivan::platform
