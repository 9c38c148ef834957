#pragma once

#include <memory>

namespace brivan::client {
struct ProjectInfo;
} // namespace brivan::client

namespace brivan::app {

struct CreateBundleRequest;

// Moves the window's frame through the design-tool upload flow.
//
// NavigateToProjects means the design-tool projects page here and the project library in
// INavigationService; a class implementing both derives from the bases of NavigationBases.h.
class IXdNavigationService {
public:
    virtual ~IXdNavigationService() = default;

    // "Views.Xd.ArtboardsPage" with the project.
    virtual void NavigateToArtboards(std::shared_ptr<const client::ProjectInfo> project) = 0;
    // The design-tool projects page "Views.Xd.ProjectsPage".
    virtual void NavigateToProjects() = 0;
    // "Views.LoginPage".
    virtual void NavigateToLogin() = 0;
    // "Views.Xd.UploadPage" with the request.
    virtual void NavigateToUpload(std::shared_ptr<const CreateBundleRequest> request) = 0;
    // "Views.Xd.SharePage" with the project.
    virtual void NavigateToShare(std::shared_ptr<const client::ProjectInfo> project) = 0;
};

} // namespace brivan::app
