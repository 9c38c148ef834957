/*
 * Checks the manifest file format from both sides: what is written reads back as an equal
 * PackageIdentity, and what is damaged or missing ends in a PackageManifestException. The error
 * texts are checked too, since they have to name the file and what is wrong with it. The last
 * tests cover the two lookups built on reading, one in a given folder and one beside the running
 * executable.
 */
#include "packages/PackageManifest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brivan::platform {
namespace {

// The dash in the display name is not ASCII, so the round trip also covers the text encoding.
PackageIdentity SampleIdentity() {
    return {QStringLiteral("Brivan.Desktop"),
            QStringLiteral("Brivan – Design Companion"),
            QStringLiteral("Brivan.Desktop_8wekyb3d8bbwe"),
            PackageVersion{1, 2, 3, 4},
            QStringLiteral("CN=Brivan"),
            QStringLiteral("/opt/brivan")};
}

// The file is closed when the QFile goes out of scope, so the whole text can be read once the
// function returns.
void WriteText(const QString &path, const QByteArray &text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

class PackageManifestTest : public ::testing::Test {
protected:
    QString Path(const QString &name) const { return m_folder.filePath(name); }

    QTemporaryDir m_folder;
};

TEST_F(PackageManifestTest, WrittenManifestReadsBackUnchanged) {
    const QString path = Path(QStringLiteral("manifest.json"));
    WritePackageManifest(path, SampleIdentity());
    EXPECT_EQ(ReadPackageManifest(path), SampleIdentity());

    // A second write replaces the first completely.
    PackageIdentity newer = SampleIdentity();
    newer.Version = {2, 0, 0, 0};
    // An empty publisher is a valid value and must survive, unlike a missing one, which is an
    // error. It also makes the second text shorter than the first, so leftovers of the old file
    // would show.
    newer.Publisher.clear();
    WritePackageManifest(path, newer);
    EXPECT_EQ(ReadPackageManifest(path), newer);
}

TEST_F(PackageManifestTest, ManifestIsJsonWithCamelCaseTextMembers) {
    const QString path = Path(QStringLiteral("manifest.json"));
    WritePackageManifest(path, SampleIdentity());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The fragments include the blank after the colon, so they match indented JSON and not the
    // compact form. The order of the members is not checked, and the version has to be a text, not
    // a number.
    for (const char *member :
         {"\"name\": \"Brivan.Desktop\"", "\"displayName\": \"Brivan – Design Companion\"",
          "\"familyName\": \"Brivan.Desktop_8wekyb3d8bbwe\"", "\"version\": \"1.2.3.4\"",
          "\"publisher\": \"CN=Brivan\"", "\"installedLocation\": \"/opt/brivan\""}) {
        EXPECT_TRUE(text.contains(member)) << member << " in " << text.toStdString();
    }
}

TEST_F(PackageManifestTest, DamagedManifestsFailWithTheFileAndTheReason) {
    struct Case {
        const char *name;
        QByteArray text;
        const char *reason;
    };
    // A complete manifest; the three copies below each spoil one member of it, so the error can
    // have only that cause.
    const QByteArray valid = R"({"name":"n","displayName":"d","familyName":"f","version":"1.0.0.0",)"
                             R"("publisher":"p","installedLocation":"l"})";
    QByteArray numericVersion = valid;
    // The quotes are replaced too, which leaves "version":1, a JSON number.
    numericVersion.replace("\"1.0.0.0\"", "1");
    QByteArray noPublisher = valid;
    noPublisher.replace(R"("publisher":"p",)", "");
    QByteArray shortVersion = valid;
    shortVersion.replace("1.0.0.0", "1.0.0");
    // "[1, 2]" is valid JSON and still fails, because the top level has to be an object. For a
    // version of three parts the error must quote the value itself, 1.0.0.
    const Case cases[] = {
        {"not JSON", "{name: n", "not a JSON object"},
        {"an array", "[1, 2]", "not a JSON object"},
        {"empty file", "", "not a JSON object"},
        {"member missing", noPublisher, "\"publisher\""},
        {"version not a text", numericVersion, "\"version\""},
        {"version of three parts", shortVersion, "1.0.0"},
    };
    for (const auto &c : cases) {
        // The cases share one path, so each text has to replace the one before it entirely.
        const QString path = Path(QStringLiteral("damaged.json"));
        WriteText(path, c.text);
        try {
            ReadPackageManifest(path);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const PackageManifestException &e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(path.toStdString()), std::string::npos) << c.name << ": " << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << c.name << ": " << message;
        }
    }
}

TEST_F(PackageManifestTest, MissingFileFails) {
    EXPECT_THROW(ReadPackageManifest(Path(QStringLiteral("absent.json"))), PackageManifestException);
    // A folder without a manifest is an error as well, not an empty identity.
    EXPECT_THROW(PackageInstalledIn(m_folder.path()), PackageManifestException);
}

TEST_F(PackageManifestTest, InstalledPackageIsTheManifestOfItsFileName) {
    WritePackageManifest(Path(QString::fromLatin1(CurrentPackageManifestName)), SampleIdentity());
    EXPECT_EQ(PackageInstalledIn(m_folder.path()), SampleIdentity());
}

TEST_F(PackageManifestTest, CurrentPackageSitsBesideTheExecutable) {
    // The test binary has no manifest beside it, so the error must name that very place.
    const QString expected = QDir(QCoreApplication::applicationDirPath())
                                 .filePath(QString::fromLatin1(CurrentPackageManifestName));
    // With a manifest in that place there may be no error to examine, so the test steps aside.
    if (QFile::exists(expected)) {
        GTEST_SKIP() << "a manifest is installed beside the test binary";
    }
    try {
        CurrentPackage();
        ADD_FAILURE() << "no error";
    } catch (const PackageManifestException &e) {
        EXPECT_NE(std::string(e.what()).find(expected.toStdString()), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace brivan::platform
