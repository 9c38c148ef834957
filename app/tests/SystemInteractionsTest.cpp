/*
 * Tests which addresses SystemInteractions hands to the desktop and that clipboard text passes
 * through untouched. A fake desktop records what it is given and answers launches with a preset
 * value. One table lists addresses that must fail before reaching the desktop, another those that
 * must reach it once with the desktop's answer returned.
 */
#include "system/SystemInteractions.h"
#include "system/InvalidAddressException.h"

#include "NamedCase.h"
#include "TestWait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brivan::app {
namespace {

class FakeDesktop : public platform::IDesktopServices {
public:
    void SetClipboardText(const QString &text) override { clipboard.push_back(text); }
    bool LaunchUri(const QUrl &address) override {
        // Recorded whatever the answer is, so a launch that the desktop turns down still shows up.
        launched.push_back(address);
        return answer;
    }

    bool answer = true;
    std::vector<QString> clipboard;
    std::vector<QUrl> launched;
};

struct RefusedCase : brivan::test::NamedCase {
    QString address;
};

class OpenInBrowserRefusalTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(OpenInBrowserRefusalTest, FailsNamingTheAddressAndLaunchesNothing) {
    const RefusedCase &c = GetParam();
    auto desktop = std::make_shared<FakeDesktop>();
    SystemInteractions interactions(desktop);

    // The message is examined too, so the exception is caught by hand. Any other exception type
    // leaves the test body and fails the test.
    try {
        test::WaitFor(interactions.OpenInBrowser(c.address));
        ADD_FAILURE() << c.name << ": no failure";
    } catch (const InvalidAddressException &e) {
        // The address must appear between double quotes. For the empty address this means that the
        // message contains two quotes in a row.
        EXPECT_NE(std::string(e.what()).find("\"" + c.address.toStdString() + "\""), std::string::npos)
            << c.name << ": " << e.what();
    }
    EXPECT_TRUE(desktop->launched.empty()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenInBrowserRefusalTest,
    ::testing::Values(RefusedCase{{"Ftp"}, QStringLiteral("ftp://files.example.com/design.xd")},
                      RefusedCase{{"File"}, QStringLiteral("file:///etc/passwd")},
                      RefusedCase{{"JavaScript"}, QStringLiteral("javascript:alert(1)")},
                      RefusedCase{{"Mail"}, QStringLiteral("mailto:someone@example.com")},
                      RefusedCase{{"Relative"}, QStringLiteral("projects/42/share")},
                      RefusedCase{{"RootRelative"}, QStringLiteral("/projects/42")},
                      RefusedCase{{"HostRelative"}, QStringLiteral("//example.com/projects")},
                      RefusedCase{{"WebSchemeWithoutHost"}, QStringLiteral("https:projects")},
                      RefusedCase{{"EmptyHost"}, QStringLiteral("http://")},
                      RefusedCase{{"Spaces"}, QStringLiteral("https://exa mple.com/")},
                      RefusedCase{{"Empty"}, QString()}),
    brivan::test::CaseName);

struct LaunchCase : brivan::test::NamedCase {
    QString address;
    bool answer;
};

class OpenInBrowserLaunchTest : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(OpenInBrowserLaunchTest, LaunchesWebAddressesAndPassesTheAnswerOn) {
    const LaunchCase &c = GetParam();
    auto desktop = std::make_shared<FakeDesktop>();
    desktop->answer = c.answer;
    SystemInteractions interactions(desktop);

    EXPECT_EQ(test::WaitFor(interactions.OpenInBrowser(c.address)), c.answer) << c.name;
    // Has to stop the test on failure, because front() on an empty vector is undefined.
    ASSERT_EQ(desktop->launched.size(), 1u) << c.name;
    EXPECT_EQ(desktop->launched.front(), QUrl(c.address)) << c.name;
}

// The last case shows that a launch the desktop declines is a plain false result, unlike a refused
// address, which throws.
INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenInBrowserLaunchTest,
    ::testing::Values(
        LaunchCase{{"Https"}, QStringLiteral("https://app.example.com/sso?token=abc&next=%2Fp"), true},
        LaunchCase{{"HttpWithPort"}, QStringLiteral("http://127.0.0.1:8080/projects/42"), true},
        LaunchCase{{"UpperCaseScheme"}, QStringLiteral("HTTPS://EXAMPLE.COM/"), true},
        LaunchCase{{"LauncherSaysNo"}, QStringLiteral("https://example.com/"), false}),
    brivan::test::CaseName);

TEST(SystemInteractionsTest, CopiesTheTextAsItIs) {
    auto desktop = std::make_shared<FakeDesktop>();
    SystemInteractions interactions(desktop);
    interactions.CopyToClipboard(QStringLiteral("https://example.com/s/AbC "));
    // The trailing space is deliberate: trimming the text would make this comparison fail.
    EXPECT_EQ(desktop->clipboard, std::vector<QString>{QStringLiteral("https://example.com/s/AbC ")});
}

} // namespace
} // namespace brivan::app
