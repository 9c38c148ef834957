#pragma once

#include "desktop/IDesktopServices.h"
#include "system/ISystemInteractions.h"

#include <memory>

namespace brivan::app {

class SystemInteractions : public ISystemInteractions {
public:
    explicit SystemInteractions(std::shared_ptr<platform::IDesktopServices> desktop);

    void CopyToClipboard(const QString &text) override;
    // Fails with InvalidAddressException for anything but an absolute http or https address.
    QCoro::Task<bool> OpenInBrowser(QString address) override;

private:
    std::shared_ptr<platform::IDesktopServices> m_desktop;
};

} // namespace brivan::app
