/*
 * Checks against a fake package catalog that the locator repeats a search that came back empty but
 * remembers the first package it finds, telling the two apart by the number of catalog calls.
 */
#include "services/ApplicationLocator.h"
#include "packages/IPackageCatalog.h"
#include "protocol/XdExceptions.h"

#include <gtest/gtest.h>

namespace brivan::xd {
namespace {

class FakeCatalog : public platform::IPackageCatalog {
public:
    QList<platform::PackageIdentity> installed;
    // Mutable because the const FindPackagesForUser has to log each call here.
    mutable QStringList asked;

    QList<platform::PackageIdentity> FindPackagesForUser(const QString &familyName) const override {
        asked.append(familyName);
        return installed;
    }
};

platform::PackageIdentity Package(std::uint16_t major) {
    return {"Adobe.CC.XD", "Adobe XD CC", "Adobe.CC.XD_adky2gkssdxte", {major, 0, 12, 9}, "CN=x", "/opt/xd"};
}

TEST(ApplicationLocatorTest, SearchesUntilThePackageIsFoundAndThenKeepsTheFirstOne) {
    const auto catalog = std::make_shared<FakeCatalog>();
    ApplicationLocator locator(catalog);
    EXPECT_FALSE(locator.IsInstalled());
    EXPECT_THROW(locator.GetVersion(), ApplicationNotFoundException);
    EXPECT_EQ(catalog->asked, QStringList(2, "Adobe.CC.XD_adky2gkssdxte"))
        << "a search that found nothing is kept";

    catalog->installed = {Package(10), Package(11)};
    EXPECT_TRUE(locator.IsInstalled());
    // A locator that searched again would now report 12. The expected 10 and the total of three
    // searches, two empty and one successful, show that the remembered package answers.
    catalog->installed = {Package(12)};
    EXPECT_EQ(locator.GetVersion(), (platform::PackageVersion{10, 0, 12, 9}));
    EXPECT_EQ(catalog->asked.size(), 3) << "a package once found is searched again";
}

} // namespace
} // namespace brivan::xd
