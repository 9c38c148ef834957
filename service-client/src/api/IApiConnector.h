#pragma once

#include "api/IAuthProvider.h"
#include "models/BundleRequest.h"
#include "models/Designs.h"
#include "models/Notifications.h"
#include "models/Projects.h"
#include "models/Responses.h"
#include "models/Spots.h"
#include "models/Tokens.h"
#include "models/Users.h"
#include "models/Versions.h"

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <memory>
#include <stop_token>
#include <vector>

namespace brivan::client {

// The cloud service's web API as the rest of the system sees it. Every failure is one of the
// service client's exceptions (AuthenticationRequiredException, ApiErrorException,
// BrivanApplicationException) or the platform's (brivan::NetworkException for no answer,
// brivan::OperationCanceledException for a stopped upload, brivan::IOException for a file).
class IApiConnector {
public:
    virtual ~IApiConnector() = default;

    virtual QString BaseUrl() const = 0;
    // Replaces the token source; every later request consults it.
    virtual void SetAuthProvider(std::shared_ptr<IAuthProvider> provider) = 0;

    // The password grant.
    virtual QCoro::Task<DataResponse<UserToken>> Authorize(QString login, QString password) = 0;
    // Never sends an "Authorization" header.
    virtual QCoro::Task<DataResponse<UserToken>> GetAccessTokenByRefreshToken(QString refreshToken) = 0;
    // A link that opens the address on the service's web site already signed in.
    virtual QCoro::Task<QString> PrepareUrlForSso(QString url) = 0;
    // Not implemented: throws brivan::NotImplementedException at the call.
    virtual QCoro::Task<DataResponse<ApiHealthStatus>> Test() = 0;
    virtual QCoro::Task<DataResponse<Account>> CurrentAccount() = 0;
    // Not implemented: throws brivan::NotImplementedException at the call.
    virtual QCoro::Task<DataResponse<PluginVersion>> GetLastVersion() = 0;
    virtual QCoro::Task<DataResponse<std::vector<Notification>>> GetNotifications() = 0;
    virtual QCoro::Task<DataResponse<std::vector<ProjectInfo>>> ListProjects() = 0;
    virtual QCoro::Task<DataResponse<ProjectInfo>> GetProject(QString projectId) = 0;
    virtual QCoro::Task<DataResponse<std::vector<User>>> GetProjectUsers(QString projectId) = 0;
    virtual QCoro::Task<DataResponse<std::vector<DesignInfo>>> GetProjectDesigns(QString projectId) = 0;
    virtual QCoro::Task<DataResponse<Project::Invitees>> GetProjectInvitees(QString projectId) = 0;
    virtual QCoro::Task<DataResponse<Project::Invite>> ProjectInvite(QString projectId,
                                                                     QStringList emails) = 0;
    // Needs a token source.
    virtual QCoro::Task<DataResponse<ProjectInfo>> CreateProject(ProjectCreateModel project) = 0;
    virtual QCoro::Task<DataResponse<DesignInfo>> GetDesign(QString designId) = 0;
    virtual QCoro::Task<DataResponse<std::vector<Spot>>> GetSpots(QString designId) = 0;
    virtual QCoro::Task<DataResponse<Spot>> AddSpot(Spot spot) = 0;
    virtual QCoro::Task<DataResponse<std::vector<Message>>> GetMessages(QString designId) = 0;
    // Needs a token source.
    virtual QCoro::Task<DataResponse<Message>> SendMessage(QString spotId, QString message) = 0;
    // Downloads one of the design's stored files into a new private temporary file; returns its path.
    virtual QCoro::Task<QString> DownloadFile(DesignInfoBase design, QString fileName) = 0;
    virtual QCoro::Task<QString> DownloadBundleFile(DesignInfoBase design, QString fileName) = 0;
    // Uploads one bundle archive; needs a token source. The result is a DesignInfoForNewStatus when
    // the service reports the status "new", otherwise a DesignInfo.
    virtual QCoro::Task<std::shared_ptr<DesignInfoBase>> UploadBundle(BundleRequest bundle,
                                                                      QString filePath) = 0;
    // As above; a stop asked while the request is in flight aborts it (OperationCanceledException).
    virtual QCoro::Task<std::shared_ptr<DesignInfoBase>> UploadBundle(BundleRequest bundle, QString filePath,
                                                                      std::stop_token ct) = 0;
    virtual QCoro::Task<DataResponse<Invite>> DeleteInvite(QString inviteId) = 0;
};

} // namespace brivan::client
