/*
 * Checks that the two navigation interfaces, served by one object, lead to different pages for the
 * same call. The mock replaces the page-specific methods but not NavigateToProjects, so the code
 * in the bases runs and ends in one of the mocked methods. The test calls through a pointer to
 * each interface and watches where the call arrives.
 */
#include "navigation/NavigationBases.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brivan::app {
namespace {

// One object behind both interfaces, as the composition registers it, on the project's two bases.
class MockNavigation : public GeneralNavigationBase, public XdNavigationBase {
public:
    MOCK_METHOD(std::shared_ptr<IFrame>, RootFrame, (), (const, override));
    MOCK_METHOD(void, SetRootFrame, (std::shared_ptr<IFrame>), (override));
    MOCK_METHOD(void, Navigate, (const QString &), (override));
    MOCK_METHOD(void, Navigate, (const QString &, const QVariant &), (override));
    MOCK_METHOD(void, GoBack, (), (override));
    MOCK_METHOD(void, NavigateToLibrary, (), (override));
    MOCK_METHOD(void, NavigateToProjectBundles, (std::shared_ptr<const client::ProjectInfo>), (override));
    MOCK_METHOD(void, NavigateToBundle, (std::shared_ptr<const client::DesignInfo>), (override));
    // Both interfaces declare this method, and this one override serves them both, so calls
    // through either pointer count against the same expectation.
    MOCK_METHOD(void, NavigateToLogin, (), (override));
    MOCK_METHOD(void, NavigateToSettings, (), (override));
    MOCK_METHOD(void, NavigateToProfile, (), (override));
    MOCK_METHOD(void, NavigateToArtboards, (std::shared_ptr<const client::ProjectInfo>), (override));
    MOCK_METHOD(void, NavigateToXdProjects, (), (override));
    MOCK_METHOD(void, NavigateToUpload, (std::shared_ptr<const CreateBundleRequest>), (override));
    MOCK_METHOD(void, NavigateToShare, (std::shared_ptr<const client::ProjectInfo>), (override));
};

TEST(NavigationBasesTest, EachInterfaceReachesItsOwnProjectsPageAndBothShareTheLogin) {
    auto navigation = std::make_shared<MockNavigation>();
    std::shared_ptr<INavigationService> general = navigation;
    std::shared_ptr<IXdNavigationService> xd = navigation;

    ::testing::InSequence order;
    // The expectations are set before the first call and, under InSequence, must be met in this
    // order: the general interface's projects page is the library, the other interface's is the XD
    // projects page. Swapped targets would fail here.
    EXPECT_CALL(*navigation, NavigateToLibrary());
    EXPECT_CALL(*navigation, NavigateToXdProjects());
    // Two calls, one through each interface, since the login page is shared.
    EXPECT_CALL(*navigation, NavigateToLogin()).Times(2);

    general->NavigateToProjects();
    xd->NavigateToProjects();
    general->NavigateToLogin();
    xd->NavigateToLogin();
}

} // namespace
} // namespace brivan::app
