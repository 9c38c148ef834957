#pragma once

#include "api/ApiClientSettings.h"
#include "api/IApiConnector.h"
#include "http/HttpSession.h"
#include "json/ModelJson.h"

#include <QString>

#include <memory>
#include <optional>

namespace brivan::client {

// The system's client of the cloud service's web API. One network manager serves all its
// requests (no cookies, no cache, a transfer time-out); requests share nothing else and may run at
// once. A request in flight keeps what it needs alive, so the connector may go before its replies.
class ApiConnector : public IApiConnector {
public:
    explicit ApiConnector(ApiClientSettings settings);
    ~ApiConnector() override;

    QString BaseUrl() const override;
    QString UserAgent() const;
    // The "User-Agent" of every web API request.
    void SetUserAgent(QString userAgent);
    void SetAuthProvider(std::shared_ptr<IAuthProvider> provider) override;

    QCoro::Task<DataResponse<UserToken>> Authorize(QString login, QString password) override;
    QCoro::Task<DataResponse<UserToken>> GetAccessTokenByRefreshToken(QString refreshToken) override;
    QCoro::Task<QString> PrepareUrlForSso(QString url) override;
    QCoro::Task<DataResponse<ApiHealthStatus>> Test() override;
    QCoro::Task<DataResponse<Account>> CurrentAccount() override;
    QCoro::Task<DataResponse<PluginVersion>> GetLastVersion() override;
    QCoro::Task<DataResponse<std::vector<Notification>>> GetNotifications() override;
    QCoro::Task<DataResponse<std::vector<ProjectInfo>>> ListProjects() override;
    QCoro::Task<DataResponse<ProjectInfo>> GetProject(QString projectId) override;
    QCoro::Task<DataResponse<std::vector<User>>> GetProjectUsers(QString projectId) override;
    QCoro::Task<DataResponse<std::vector<DesignInfo>>> GetProjectDesigns(QString projectId) override;
    QCoro::Task<DataResponse<Project::Invitees>> GetProjectInvitees(QString projectId) override;
    QCoro::Task<DataResponse<Project::Invite>> ProjectInvite(QString projectId, QStringList emails) override;
    QCoro::Task<DataResponse<ProjectInfo>> CreateProject(ProjectCreateModel project) override;
    QCoro::Task<DataResponse<DesignInfo>> GetDesign(QString designId) override;
    QCoro::Task<DataResponse<std::vector<Spot>>> GetSpots(QString designId) override;
    QCoro::Task<DataResponse<Spot>> AddSpot(Spot spot) override;
    QCoro::Task<DataResponse<std::vector<Message>>> GetMessages(QString designId) override;
    QCoro::Task<DataResponse<Message>> SendMessage(QString spotId, QString message) override;
    QCoro::Task<QString> DownloadFile(DesignInfoBase design, QString fileName) override;
    QCoro::Task<QString> DownloadBundleFile(DesignInfoBase design, QString fileName) override;
    QCoro::Task<std::shared_ptr<DesignInfoBase>> UploadBundle(BundleRequest bundle,
                                                              QString filePath) override;
    QCoro::Task<std::shared_ptr<DesignInfoBase>> UploadBundle(BundleRequest bundle, QString filePath,
                                                              std::stop_token ct) override;
    QCoro::Task<DataResponse<Invite>> DeleteInvite(QString inviteId) override;

    // The single-sign-on token behind PrepareUrlForSso.
    QCoro::Task<DataResponse<AuthToken>> GetSsoToken();

    // The generic request paths; the endpoint is the full address. GET and DELETE need a signed-in
    // token source and fail with AuthenticationRequiredException, sending nothing, without one;
    // POST carries the token only when a signed-in source is set.
    template <typename T> QCoro::Task<DataResponse<T>> GetData(QString endpoint) {
        const HttpReply reply = co_await SendAuthenticated(m_core, "GET", std::move(endpoint));
        co_return ProcessResponse<T>(reply);
    }

    template <typename T> QCoro::Task<DataResponse<T>> DeleteData(QString endpoint) {
        const HttpReply reply = co_await SendAuthenticated(m_core, "DELETE", std::move(endpoint));
        co_return ProcessResponse<T>(reply);
    }

    template <typename T, typename Body>
    QCoro::Task<DataResponse<T>> PostData(QString endpoint, Body postData) {
        const HttpReply reply = co_await PostJson(
            m_core, std::move(endpoint), json::Dump(json::Write(postData), true), TokenUse::IfSignedIn);
        co_return ProcessResponse<T>(reply);
    }

    // A success status gives the envelope as read (without data when the body has none); any other
    // status fails: AuthenticationRequiredException when the envelope's status is 401, else
    // ApiErrorException. An empty or non-JSON failure body stands for an envelope made of the HTTP
    // status and reason; a body nested deeper than json::MaxNesting counts as non-JSON.
    template <typename T> static DataResponse<T> ProcessResponse(const HttpReply &response) {
        if (!response.IsSuccess()) {
            ThrowFailure(response, true);
        }
        return ReadData<T>(response);
    }

    struct Core;

private:
    enum class TokenUse { Never, IfSignedIn, Always };

    template <typename T> static DataResponse<T> ReadData(const HttpReply &response) {
        const std::optional<json::Json> body = ParseObject(response.Body);
        if (!body) {
            return {};
        }
        try {
            return json::Read<DataResponse<T>>(*body);
        } catch (const json::JsonReadException &e) {
            ThrowUnreadable(e);
        }
    }

    static std::optional<json::Json> ParseObject(const QByteArray &body);
    [[noreturn]] static void ThrowUnreadable(const json::JsonReadException &e);
    [[noreturn]] static void ThrowFailure(const HttpReply &response, bool authenticationOn401);

    static QCoro::Task<HttpReply> SendAuthenticated(std::shared_ptr<Core> core, QByteArray verb,
                                                    QString endpoint);
    static QCoro::Task<HttpReply> PostJson(std::shared_ptr<Core> core, QString endpoint, std::string json,
                                           TokenUse tokenUse);
    static QCoro::Task<std::shared_ptr<DesignInfoBase>>
    Upload(std::shared_ptr<Core> core, BundleRequest bundle, QString filePath, std::stop_token ct);
    static QCoro::Task<QString> Download(std::shared_ptr<Core> core, QString address);
    static QCoro::Task<QString> SsoLink(QCoro::Task<DataResponse<AuthToken>> token, QString baseUrl,
                                        QString url);
    template <typename T>
    static QCoro::Task<DataResponse<T>> PostOwn(std::shared_ptr<Core> core, QString endpoint,
                                                std::string json, TokenUse tokenUse,
                                                bool authenticationOn401) {
        const HttpReply reply =
            co_await PostJson(std::move(core), std::move(endpoint), std::move(json), tokenUse);
        if (!reply.IsSuccess()) {
            ThrowFailure(reply, authenticationOn401);
        }
        co_return ReadData<T>(reply);
    }

    QString ApiAddress(const QString &path) const;

    std::shared_ptr<Core> m_core;
};

} // namespace brivan::client
