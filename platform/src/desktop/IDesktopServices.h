#pragma once

#include <QString>
#include <QUrl>

namespace brivan::platform {

// The desktop's clipboard and its launcher of addresses.
class IDesktopServices {
public:
    virtual ~IDesktopServices() = default;

    // Makes the text the clipboard's content.
    virtual void SetClipboardText(const QString &text) = 0;
    // Opens the address with the desktop's default handler; the answer is whether that worked.
    // Only web addresses (IsWebAddress) are ever launched.
    virtual bool LaunchUri(const QUrl &address) = 0;
};

// An absolute http or https address with a host: the only kind the application hands to the
// desktop, so that no address from a reply can start a local program or open a local file.
bool IsWebAddress(const QUrl &address);

} // namespace brivan::platform
