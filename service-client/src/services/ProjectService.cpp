#include "services/ProjectService.h"

#include "services/Replies.h"

#include <algorithm>

namespace brivan::client {

namespace {

using Project::Action;
using Project::Role;

QCoro::Task<Project::Invitees> InviteThenRead(std::shared_ptr<IApiConnector> api, QString projectId,
                                              QStringList emails) {
    // The invitation's own answer is not used; its failure stops here.
    co_await api->ProjectInvite(projectId, std::move(emails));
    const DataResponse<Project::Invitees> invitees = co_await api->GetProjectInvitees(std::move(projectId));
    co_return DataOf(invitees);
}

bool SameIdIgnoringCase(const QString &a, const QString &b) {
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

ProjectService::ProjectService(std::shared_ptr<IApiConnector> apiConnector)
    : m_apiConnector(std::move(apiConnector)) {
    m_acl[Role::Viewer] = {Action::Read, Action::Leave};
    m_acl[Role::Reviewer] = {};
    m_acl[Role::User] = {Action::Edit};
    m_acl[Role::PowerUser] = {Action::Delete,        Action::SettingsEmail,   Action::SettingsJira,
                              Action::SettingsSlack, Action::SettingsWebhook, Action::ManageUsers};
    // The owner's row stands alone: it is not joined with the rows below it.
    m_acl[Role::Owner] = {Action::Archive,      Action::Activate,         Action::Delete,
                          Action::TransferRead, Action::TransferInitiate, Action::TransferReject};
    // Each of these rows is its own list followed by the row below it, already joined.
    const std::pair<Role, Role> joins[] = {
        {Role::Reviewer, Role::Viewer}, {Role::User, Role::Reviewer}, {Role::PowerUser, Role::User}};
    for (const auto &[role, below] : joins) {
        std::vector<Action> &row = m_acl[role];
        row.insert(row.end(), m_acl[below].begin(), m_acl[below].end());
    }
}

QCoro::Task<std::vector<ProjectInfo>> ProjectService::GetAll() {
    return DataOf(m_apiConnector->ListProjects());
}

QCoro::Task<ProjectInfo> ProjectService::Get(QString projectId) {
    return DataOf(m_apiConnector->GetProject(std::move(projectId)));
}

QCoro::Task<std::vector<DesignInfo>> ProjectService::GetBundles(QString projectId) {
    return DataOf(m_apiConnector->GetProjectDesigns(std::move(projectId)));
}

QCoro::Task<std::vector<User>> ProjectService::GetUsers(QString projectId) {
    return DataOf(m_apiConnector->GetProjectUsers(std::move(projectId)));
}

QCoro::Task<ProjectInfo> ProjectService::Create(ProjectCreateModel project) {
    return DataOf(m_apiConnector->CreateProject(std::move(project)));
}

QString ProjectService::CreateShareUrl(const ProjectInfo &project) const {
    return m_apiConnector->BaseUrl() + QLatin1String("/p/") + project.ShareToken;
}

QCoro::Task<Project::Invitees> ProjectService::Invitees(QString projectId) {
    return DataOf(m_apiConnector->GetProjectInvitees(std::move(projectId)));
}

QCoro::Task<QString> ProjectService::GetSsoWebUrl(QString projectId) {
    return m_apiConnector->PrepareUrlForSso(m_apiConnector->BaseUrl() +
                                            QStringLiteral("/app#!/projects/%1").arg(projectId));
}

QCoro::Task<Project::Invitees> ProjectService::Invite(QString projectId, QStringList emails) {
    return InviteThenRead(m_apiConnector, std::move(projectId), std::move(emails));
}

bool ProjectService::IsAllowed(const Account *user, const ProjectInfo &project, Action action) const {
    if (!user) {
        return false;
    }
    if (SameIdIgnoringCase(project.UserId, user->Id)) {
        return true;
    }
    if (!project.CompanyId.isEmpty()) {
        const auto membership =
            std::find_if(user->Accesses.begin(), user->Accesses.end(), [&](const Accounts::Access &access) {
                return access.Company && access.Company->Id == project.CompanyId;
            });
        if (membership != user->Accesses.end() &&
            (membership->Role == Companies::Role::Admin || membership->Role == Companies::Role::Owner)) {
            return true;
        }
    }
    const auto access =
        std::find_if(project.Accesses.begin(), project.Accesses.end(), [&](const Project::Access &candidate) {
            return SameIdIgnoringCase(candidate.UserId, user->Id);
        });
    if (access == project.Accesses.end()) {
        return false;
    }
    const auto row = m_acl.find(access->Role);
    return row != m_acl.end() &&
           std::find(row->second.begin(), row->second.end(), action) != row->second.end();
}

} // namespace brivan::client
