#pragma once

#include "api/IApiConnector.h"
#include "services/IProjectService.h"

#include <map>
#include <memory>
#include <vector>

namespace brivan::client {

class ProjectService : public IProjectService {
public:
    explicit ProjectService(std::shared_ptr<IApiConnector> apiConnector);

    QCoro::Task<std::vector<ProjectInfo>> GetAll() override;
    QCoro::Task<ProjectInfo> Get(QString projectId) override;
    QCoro::Task<std::vector<DesignInfo>> GetBundles(QString projectId) override;
    QCoro::Task<std::vector<User>> GetUsers(QString projectId) override;
    QCoro::Task<ProjectInfo> Create(ProjectCreateModel project) override;
    QString CreateShareUrl(const ProjectInfo &project) const override;
    QCoro::Task<Project::Invitees> Invitees(QString projectId) override;
    QCoro::Task<QString> GetSsoWebUrl(QString projectId) override;
    QCoro::Task<Project::Invitees> Invite(QString projectId, QStringList emails) override;
    // The project's owner may do everything, and so may an admin or owner of the project's company;
    // anyone else what the role of their access to the project allows. Identifiers that are absent
    // never match, and a membership without a company is skipped.
    bool IsAllowed(const Account *user, const ProjectInfo &project, Project::Action action) const override;

    // The actions each project role allows.
    const std::map<Project::Role, std::vector<Project::Action>> &Acl() const { return m_acl; }

private:
    const std::shared_ptr<IApiConnector> m_apiConnector;
    std::map<Project::Role, std::vector<Project::Action>> m_acl;
};

} // namespace brivan::client
