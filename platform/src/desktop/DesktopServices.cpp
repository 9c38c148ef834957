/*
 * Passes text to the clipboard and web addresses to the desktop's default handler, checking each
 * address first.
 */
#include "DesktopServices.h"

#include "core/Logging.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>

namespace brivan::platform {

bool IsWebAddress(const QUrl &address) {
    const QString scheme = address.scheme();
    return address.isValid() && !address.isRelative() && !address.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void DesktopServices::SetClipboardText(const QString &text) {
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(text);
    }
}

bool DesktopServices::LaunchUri(const QUrl &address) {
    if (!IsWebAddress(address)) {
        SharedLogger()->warn("Refused to launch an address that is not a web address");
        return false;
    }
    return QDesktopServices::openUrl(address);
}

} // namespace brivan::platform
