/*
 * Reads and writes a package identity as a JSON object. Reading checks each member and reports
 * every problem through Fail, so callers see one exception type that names the file.
 * PackageInstalledIn and CurrentPackage only choose the path and leave the rest to
 * ReadPackageManifest.
 */
#include "PackageManifest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <nlohmann/json.hpp>

namespace brivan::platform {

namespace {

using nlohmann::json;

// Being noreturn matters to the callers: they use the checked iterator or optional right after the
// test, relying on Fail not to come back.
[[noreturn]] void Fail(const QString &path, const std::string &reason) {
    throw PackageManifestException("package manifest " + path.toStdString() + ": " + reason);
}

QString TextMember(const json &object, const char *name, const QString &path) {
    const auto found = object.find(name);
    // An empty string is accepted; only a missing member or another JSON type fails.
    if (found == object.end() || !found->is_string()) {
        Fail(path, std::string("the member \"") + name + "\" is missing or not a text");
    }
    return QString::fromStdString(found->get<std::string>());
}

} // namespace

PackageIdentity ReadPackageManifest(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(path, file.errorString().toStdString());
    }
    const QByteArray bytes = file.readAll();
    // With exceptions turned off, malformed or empty input gives a discarded value, which is not
    // an object, so the one check below covers it as well as a valid array or number.
    const json object = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!object.is_object()) {
        Fail(path, "not a JSON object");
    }
    PackageIdentity identity;
    identity.Name = TextMember(object, "name", path);
    identity.DisplayName = TextMember(object, "displayName", path);
    identity.FamilyName = TextMember(object, "familyName", path);
    const QString version = TextMember(object, "version", path);
    const auto parsed = PackageVersion::Parse(version);
    if (!parsed) {
        Fail(path, "the version \"" + version.toStdString() + "\" is not of the form A.B.C.D");
    }
    identity.Version = *parsed;
    identity.Publisher = TextMember(object, "publisher", path);
    identity.InstalledLocation = TextMember(object, "installedLocation", path);
    return identity;
}

void WritePackageManifest(const QString &path, const PackageIdentity &identity) {
    // The ordered variant keeps the members in the order written here, where plain json would sort
    // them by name.
    const nlohmann::ordered_json object = {
        {"name", identity.Name.toStdString()},
        {"displayName", identity.DisplayName.toStdString()},
        {"familyName", identity.FamilyName.toStdString()},
        {"version", identity.Version.ToString().toStdString()},
        {"publisher", identity.Publisher.toStdString()},
        {"installedLocation", identity.InstalledLocation.toStdString()},
    };
    const std::string text = object.dump(2) + "\n";
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and commit() renames it over the target. If opening,
    // writing or committing fails, the chain stops there and an earlier manifest stays as it was.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit()) {
        Fail(path, file.errorString().toStdString());
    }
}

PackageIdentity PackageInstalledIn(const QString &folder) {
    return ReadPackageManifest(QDir(folder).filePath(QString::fromLatin1(CurrentPackageManifestName)));
}

PackageIdentity CurrentPackage() {
    // The application object must exist by now, because applicationDirPath() depends on it.
    return PackageInstalledIn(QCoreApplication::applicationDirPath());
}

} // namespace brivan::platform
