#pragma once

#include "api/ApiExceptions.h"
#include "api/IApiConnector.h"

#include <gmock/gmock.h>

#include <exception>

namespace brivan::client::test {

// The web API client as a mock: each test says which operations it expects and what they answer.
class MockApiConnector : public IApiConnector {
public:
    MOCK_METHOD(QString, BaseUrl, (), (const, override));
    MOCK_METHOD(void, SetAuthProvider, (std::shared_ptr<IAuthProvider> provider), (override));
    MOCK_METHOD(QCoro::Task<DataResponse<UserToken>>, Authorize, (QString login, QString password),
                (override));
    MOCK_METHOD(QCoro::Task<DataResponse<UserToken>>, GetAccessTokenByRefreshToken, (QString refreshToken),
                (override));
    MOCK_METHOD(QCoro::Task<QString>, PrepareUrlForSso, (QString url), (override));
    MOCK_METHOD(QCoro::Task<DataResponse<ApiHealthStatus>>, Test, (), (override));
    MOCK_METHOD(QCoro::Task<DataResponse<Account>>, CurrentAccount, (), (override));
    MOCK_METHOD(QCoro::Task<DataResponse<PluginVersion>>, GetLastVersion, (), (override));
    MOCK_METHOD(QCoro::Task<DataResponse<std::vector<Notification>>>, GetNotifications, (), (override));
    MOCK_METHOD(QCoro::Task<DataResponse<std::vector<ProjectInfo>>>, ListProjects, (), (override));
    MOCK_METHOD(QCoro::Task<DataResponse<ProjectInfo>>, GetProject, (QString projectId), (override));
    MOCK_METHOD(QCoro::Task<DataResponse<std::vector<User>>>, GetProjectUsers, (QString projectId),
                (override));
    MOCK_METHOD(QCoro::Task<DataResponse<std::vector<DesignInfo>>>, GetProjectDesigns, (QString projectId),
                (override));
    MOCK_METHOD(QCoro::Task<DataResponse<Project::Invitees>>, GetProjectInvitees, (QString projectId),
                (override));
    MOCK_METHOD(QCoro::Task<DataResponse<Project::Invite>>, ProjectInvite,
                (QString projectId, QStringList emails), (override));
    MOCK_METHOD(QCoro::Task<DataResponse<ProjectInfo>>, CreateProject, (ProjectCreateModel project),
                (override));
    MOCK_METHOD(QCoro::Task<DataResponse<DesignInfo>>, GetDesign, (QString designId), (override));
    MOCK_METHOD(QCoro::Task<DataResponse<std::vector<Spot>>>, GetSpots, (QString designId), (override));
    MOCK_METHOD(QCoro::Task<DataResponse<Spot>>, AddSpot, (Spot spot), (override));
    MOCK_METHOD(QCoro::Task<DataResponse<std::vector<Message>>>, GetMessages, (QString designId), (override));
    MOCK_METHOD(QCoro::Task<DataResponse<Message>>, SendMessage, (QString spotId, QString message),
                (override));
    MOCK_METHOD(QCoro::Task<QString>, DownloadFile, (DesignInfoBase design, QString fileName), (override));
    MOCK_METHOD(QCoro::Task<QString>, DownloadBundleFile, (DesignInfoBase design, QString fileName),
                (override));
    MOCK_METHOD(QCoro::Task<std::shared_ptr<DesignInfoBase>>, UploadBundle,
                (BundleRequest bundle, QString filePath), (override));
    MOCK_METHOD(QCoro::Task<std::shared_ptr<DesignInfoBase>>, UploadBundle,
                (BundleRequest bundle, QString filePath, std::stop_token ct), (override));
    MOCK_METHOD(QCoro::Task<DataResponse<Invite>>, DeleteInvite, (QString inviteId), (override));
};

// An answer that is there at once.
template <typename T> QCoro::Task<T> Ready(T value) {
    co_return value;
}

// A reply envelope with data.
template <typename T> QCoro::Task<DataResponse<T>> Reply(T data) {
    DataResponse<T> reply;
    reply.Status = 200;
    reply.Data = std::move(data);
    co_return reply;
}

// A request that fails with the error.
template <typename T> QCoro::Task<T> Fails(std::exception_ptr error) {
    std::rethrow_exception(error);
    co_return T{};
}

inline std::exception_ptr ApiError(int status, const QString &message) {
    ErrorResponse envelope;
    envelope.Status = status;
    envelope.Message = message;
    return std::make_exception_ptr(ApiErrorException(envelope));
}

} // namespace brivan::client::test
