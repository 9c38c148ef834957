#pragma once

#include "navigation/IFrame.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace brivan::client {
struct ProjectInfo;
struct DesignInfo;
} // namespace brivan::client

namespace brivan::app {

// Moves the window's frame to the general pages. The navigation parameter reaches the page as it is.
class INavigationService {
public:
    virtual ~INavigationService() = default;

    // Empty until the application object hands over the frame it created.
    virtual std::shared_ptr<IFrame> RootFrame() const = 0;
    virtual void SetRootFrame(std::shared_ptr<IFrame> frame) = 0;

    virtual void Navigate(const QString &pageType) = 0;
    virtual void Navigate(const QString &pageType, const QVariant &parameter) = 0;
    // Goes back only when the frame has somewhere to go back to.
    virtual void GoBack() = 0;

    // The project library ("Views.ProjectsPage").
    virtual void NavigateToProjects() = 0;
    // "Views.ProjectBundlesPage" with the project.
    virtual void NavigateToProjectBundles(std::shared_ptr<const client::ProjectInfo> project) = 0;
    // The bundle viewer "Views.BundlePage" with the design.
    virtual void NavigateToBundle(std::shared_ptr<const client::DesignInfo> design) = 0;
    // "Views.LoginPage"; the same operation serves IXdNavigationService.
    virtual void NavigateToLogin() = 0;
    virtual void NavigateToSettings() = 0;
    virtual void NavigateToProfile() = 0;
};

} // namespace brivan::app
