#pragma once

#include "models/Designs.h"
#include "models/Projects.h"
#include "models/Users.h"
#include "services/ProjectAction.h"

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <vector>

namespace brivan::client {

// The signed-in user's projects, their designs, people and invitations, and who may do what with
// them. Failures of the web API client pass through unchanged.
class IProjectService {
public:
    virtual ~IProjectService() = default;

    virtual QCoro::Task<std::vector<ProjectInfo>> GetAll() = 0;
    virtual QCoro::Task<ProjectInfo> Get(QString projectId) = 0;
    virtual QCoro::Task<std::vector<DesignInfo>> GetBundles(QString projectId) = 0;
    virtual QCoro::Task<std::vector<User>> GetUsers(QString projectId) = 0;
    virtual QCoro::Task<ProjectInfo> Create(ProjectCreateModel project) = 0;
    // The public share link: the base address, "/p/" and the project's share token.
    virtual QString CreateShareUrl(const ProjectInfo &project) const = 0;
    virtual QCoro::Task<Project::Invitees> Invitees(QString projectId) = 0;
    // A link that opens the project on the service's web site already signed in.
    virtual QCoro::Task<QString> GetSsoWebUrl(QString projectId) = 0;
    // Invites the addresses; the project's accesses and invitations as they stand afterwards.
    virtual QCoro::Task<Project::Invitees> Invite(QString projectId, QStringList emails) = 0;
    // Whether the account (none: nobody) may perform the action on the project.
    virtual bool IsAllowed(const Account *user, const ProjectInfo &project, Project::Action action) const = 0;
};

} // namespace brivan::client
