#pragma once

#include <QString>
#include <QVariant>

#include <functional>

namespace brivan::app {

// How a page was reached.
enum class NavigationMode { New, Back, Forward, Refresh };

// The window's frame as the application core sees it: the user interface implements it, the
// navigation service moves it. Page types are the pages' registered names ("Views.LoginPage").
class IFrame {
public:
    virtual ~IFrame() = default;

    // Shows a new instance of the page with the parameter. False when the current page cancelled
    // leaving or the page type is unknown.
    virtual bool Navigate(const QString &pageType, const QVariant &parameter = {}) = 0;
    virtual bool CanGoBack() const = 0;
    virtual void GoBack() = 0;
    virtual bool CanGoForward() const = 0;
    virtual void GoForward() = 0;
    // The page type shown now; empty before the first navigation.
    virtual QString CurrentPageType() const = 0;

    // Called when a navigation fails because the page type is unknown or its page fails to load;
    // the current page stays. What the handler throws goes to the last-resort handler.
    using NavigationFailedHandler = std::function<void(const QString &pageType, const QString &reason)>;
    virtual void SetNavigationFailedHandler(NavigationFailedHandler handler) = 0;
};

} // namespace brivan::app
