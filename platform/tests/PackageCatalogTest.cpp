/*
 * Checks how manifests in a folder answer a lookup by package family, and how installing puts them
 * there. The tests fill a folder below a temporary directory and build a new
 * ManifestPackageCatalog for each lookup, so the answers come from the files. The fixture captures
 * the log because a damaged manifest shows up only there: the lookup leaves it out and goes on.
 */
#include "packages/ManifestPackageCatalog.h"
#include "packages/PackageManifest.h"

#include "CapturedLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brivan::platform {
namespace {

const QString Family = QStringLiteral("Adobe.CC.XD_adky2gkssdxte");

// The display name and location follow from the name: "app" gives "app app" and "/opt/app". Two
// packages with the same name, family and version are therefore equal.
PackageIdentity Package(const QString &name, const QString &family, PackageVersion version = {10, 0, 12, 9}) {
    return {name,    name + QStringLiteral(" app"), family,
            version, QStringLiteral("CN=Someone"),  QStringLiteral("/opt/") + name};
}

class PackageCatalogTest : public ::testing::Test {
protected:
    // Gives the path without creating the folder, which the tests for a missing folder and for
    // installing depend on.
    QString Folder() const { return m_root.filePath(QStringLiteral("packages")); }

    void WriteRaw(const QString &fileName, const QByteArray &text) {
        QDir().mkpath(Folder());
        QFile file(QDir(Folder()).filePath(fileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Keeps the order in which the catalog returns the packages, so that a test can check it.
    QStringList FoundNames(const QString &family) const {
        QStringList names;
        for (const auto &package : ManifestPackageCatalog(Folder()).FindPackagesForUser(family)) {
            names << package.Name;
        }
        return names;
    }

    QTemporaryDir m_root;
    brivan::test::CapturedLog m_log;
};

TEST_F(PackageCatalogTest, FindsTheFamilysManifestsAndSkipsDamagedOnes) {
    QDir().mkpath(Folder());
    // b.json is written before a.json, so the expected order, "first" then "second", can only come
    // from the file names and not from the order of writing.
    WritePackageManifest(QDir(Folder()).filePath(QStringLiteral("b.json")), Package("second", Family));
    WritePackageManifest(QDir(Folder()).filePath(QStringLiteral("a.json")), Package("first", Family));
    WritePackageManifest(QDir(Folder()).filePath(QStringLiteral("c.json")),
                         Package("other", QStringLiteral("Other.App_123")));
    // This family differs from the wanted one only in letter case and must not match.
    WritePackageManifest(QDir(Folder()).filePath(QStringLiteral("d.json")),
                         Package("cased", QStringLiteral("adobe.cc.xd_adky2gkssdxte")));
    WritePackageManifest(QDir(Folder()).filePath(QStringLiteral("e.txt")), Package("not-json-name", Family));
    // In name order aa.json and ab.json fall between a.json and b.json, so a catalog that gave up
    // at the first damaged file would lose "second". One is cut-off JSON, the other valid JSON
    // that is not an object.
    WriteRaw(QStringLiteral("aa.json"), "{\"name\": ");
    WriteRaw(QStringLiteral("ab.json"), "[]");
    // A folder whose name ends like a manifest's must not turn up as a package.
    QDir(Folder()).mkdir(QStringLiteral("folder.json"));

    struct Case {
        const char *name;
        QString family;
        QStringList expected;
    };
    // An empty family finds nothing; it does not stand for every family.
    const Case cases[] = {
        {"the family, in file-name order", Family, {"first", "second"}},
        {"another family", QStringLiteral("Other.App_123"), {"other"}},
        {"a family nobody installed", QStringLiteral("Nobody_1"), {}},
        {"the empty family", QString(), {}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FoundNames(c.family), c.expected) << c.name;
    }
    EXPECT_NE(m_log.Text().find("aa.json"), std::string::npos) << m_log.Text();
    EXPECT_NE(m_log.Text().find("ab.json"), std::string::npos) << m_log.Text();
}

TEST_F(PackageCatalogTest, MissingFolderHoldsNoPackages) {
    EXPECT_TRUE(FoundNames(Family).isEmpty());
}

TEST_F(PackageCatalogTest, InstallCreatesTheFolderAndReplacesTheFamilysManifest) {
    const QString path = InstallPackageManifest(Package("app", Family, {10, 0, 12, 9}), Folder());
    EXPECT_EQ(path, QDir(Folder()).filePath(Family + QStringLiteral(".json")));
    InstallPackageManifest(Package("app", Family, {11, 1, 0, 0}), Folder());

    const auto found = ManifestPackageCatalog(Folder()).FindPackagesForUser(Family);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0], Package("app", Family, {11, 1, 0, 0}));
    // The atomic write leaves no temporary file behind.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList{Family + QStringLiteral(".json")});
}

TEST_F(PackageCatalogTest, InstallRefusesFamilyNamesThatAreNotPlainFileNames) {
    // The family becomes a file name: "../escape" would put escape.json beside the packages folder
    // instead of inside it.
    for (const char *family : {"", "../escape", "a/b", ".hidden", "a b", "name\\x", "-dash"}) {
        EXPECT_THROW(InstallPackageManifest(Package("app", QString::fromUtf8(family)), Folder()),
                     PackageManifestException)
            << family;
    }
    EXPECT_FALSE(QFileInfo::exists(m_root.filePath(QStringLiteral("escape.json"))));
    // The name has to be refused before the folder is created.
    EXPECT_FALSE(QFileInfo::exists(Folder()));
}

TEST_F(PackageCatalogTest, CatalogFolderFollowsTheUsersDataHome) {
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", m_root.path().toUtf8());
    const QString folder = PackageCatalogFolder();
    // Neither the install nor the lookup below is given a folder, so both must arrive at the same
    // one through XDG_DATA_HOME.
    InstallPackageManifest(Package("app", Family));
    const QStringList names = [&] {
        QStringList result;
        for (const auto &package : ManifestPackageCatalog().FindPackagesForUser(Family)) {
            result << package.Name;
        }
        return result;
    }();
    qputenv("XDG_DATA_HOME", previous);
    EXPECT_EQ(folder, m_root.path() + QStringLiteral("/brivan/packages"));
    EXPECT_EQ(names, QStringList{"app"});
}

} // namespace
} // namespace brivan::platform
