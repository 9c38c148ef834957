/*
 * Forwards clipboard and browser requests to the desktop services, checking an address before it
 * is launched.
 */
#include "SystemInteractions.h"

#include "system/InvalidAddressException.h"

#include <QUrl>

namespace brivan::app {

SystemInteractions::SystemInteractions(std::shared_ptr<platform::IDesktopServices> desktop)
    : m_desktop(std::move(desktop)) {
    if (!m_desktop) {
        throw std::invalid_argument("SystemInteractions needs the desktop services");
    }
}

void SystemInteractions::CopyToClipboard(const QString &text) {
    m_desktop->SetClipboardText(text);
}

QCoro::Task<bool> SystemInteractions::OpenInBrowser(QString address) {
    // Strict mode keeps QUrl from repairing a malformed address, which then fails the check below.
    const QUrl url(address, QUrl::StrictMode);
    if (!platform::IsWebAddress(url)) {
        // Thrown inside a coroutine, so the caller meets it on awaiting the task.
        throw InvalidAddressException(address);
    }
    co_return m_desktop->LaunchUri(url);
}

} // namespace brivan::app
