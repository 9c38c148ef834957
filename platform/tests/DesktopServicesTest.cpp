/*
 * Checks that text reaches the system clipboard and that LaunchUri turns down addresses that are
 * not web ones; the clipboard needs a running QGuiApplication.
 */
#include "desktop/DesktopServices.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace brivan::platform {
namespace {

TEST(DesktopServicesTest, PutsTheTextOnTheClipboard) {
    DesktopServices desktop;
    desktop.SetClipboardText(QStringLiteral("https://example.com/s/42"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://example.com/s/42"));
}

TEST(DesktopServicesTest, NeverLaunchesWhatIsNotAWebAddress) {
    DesktopServices desktop;
    // Covers a local file, a script, another network scheme and an address with no scheme.
    for (const char *address :
         {"file:///bin/sh", "javascript:alert(1)", "ftp://example.com/", "relative/path"}) {
        EXPECT_FALSE(desktop.LaunchUri(QUrl(QString::fromLatin1(address)))) << address;
    }
}

} // namespace
} // namespace brivan::platform
