#pragma once

#include "desktop/IDesktopServices.h"

namespace brivan::platform {

// The running desktop session through Qt: QClipboard and QDesktopServices.
class DesktopServices : public IDesktopServices {
public:
    void SetClipboardText(const QString &text) override;
    bool LaunchUri(const QUrl &address) override;
};

} // namespace brivan::platform
