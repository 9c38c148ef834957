#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace brivan::app {

// What the view models ask of the desktop: the clipboard and the browser.
class ISystemInteractions {
public:
    virtual ~ISystemInteractions() = default;

    virtual void CopyToClipboard(const QString &text) = 0;
    // Opens the address in the default browser; the answer is whether the launch succeeded.
    virtual QCoro::Task<bool> OpenInBrowser(QString address) = 0;
};

} // namespace brivan::app
