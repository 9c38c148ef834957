#include "api/ApiConnector.h"

#include "api/AuthorizationHeader.h"
#include "api/MultipartBody.h"
#include "appdata/ApplicationData.h"
#include "core/IOException.h"
#include "core/NotImplementedException.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkRequest>
#include <QTemporaryFile>
#include <QUrl>
#include <QUuid>

namespace brivan::client {

struct ApiConnector::Core {
    explicit Core(ApiClientSettings settings)
        : baseUrl(settings.BaseUrl), apiUrl(settings.BaseUrl + QLatin1String("/api")),
          client(std::move(settings.Client)), session(settings.TransferTimeout) {}

    const QString baseUrl;
    const QString apiUrl;
    const ClientCredentials client;
    QString userAgent;
    std::shared_ptr<IAuthProvider> provider;
    HttpSession session;
};

namespace {

// One path segment or query value: everything but the unreserved characters is escaped, so "/"
// travels as "%2F" and an ordinary identifier stays as it is.
QString Escaped(const QString &value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// An operation's path names one resource, and an identifier that is empty, "." or ".." cannot
// stand for one there: dot segments are resolved before a request is sent (and "%2E" is a dot to
// every URL parser), so "/v1/invites/.." would go to "/v1", and an empty segment names the list.
void CheckOperationPath(const QString &apiUrl, const QString &endpoint) {
    if (!endpoint.startsWith(apiUrl)) {
        return;
    }
    QString path = endpoint.mid(apiUrl.size());
    if (const qsizetype query = path.indexOf(u'?'); query >= 0) {
        path.truncate(query);
    }
    const QStringList segments = path.split(u'/');
    // The path starts with "/": the first piece is empty.
    for (qsizetype i = 1; i < segments.size(); ++i) {
        const QString segment = QUrl::fromPercentEncoding(segments[i].toUtf8());
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String("..")) {
            throw BrivanApplicationException("The request path " + path.toStdString() +
                                             " has an empty, \".\" or \"..\" segment: an identifier of that "
                                             "form names no resource, so nothing is sent.");
        }
    }
}

// The address of a web API request. Passwords, the client secret and tokens go over TLS only,
// except to this machine's own loopback addresses.
QUrl ServiceAddress(const QString &endpoint) {
    const QUrl url(endpoint, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        throw BrivanApplicationException("The service address is not a valid http or https address.");
    }
    if (scheme == QLatin1String("http") && !IsLoopbackHost(url.host())) {
        throw BrivanApplicationException("The service address " + url.host().toStdString() +
                                         " must use https: plain http is allowed only to this machine.");
    }
    return url;
}

QNetworkRequest ServiceRequest(const ApiConnector::Core &core, const QString &endpoint) {
    QNetworkRequest request(ServiceAddress(endpoint));
    request.setRawHeader("Accept", "application/json");
    if (!core.userAgent.isEmpty()) {
        request.setRawHeader("User-Agent", core.userAgent.toUtf8());
    }
    return request;
}

QCoro::Task<> Authenticate(std::shared_ptr<IAuthProvider> provider, QNetworkRequest &request) {
    const UserToken token = co_await provider->GetToken();
    request.setRawHeader("Authorization", AuthorizationValue(token));
}

ErrorResponse EnvelopeOfStatus(const HttpReply &reply) {
    ErrorResponse envelope;
    envelope.Status = reply.Status;
    const QString reason = QString::fromUtf8(reply.Reason).trimmed();
    envelope.Error = reason;
    envelope.Message =
        reason.isEmpty()
            ? QStringLiteral("The service answered with status %1.").arg(reply.Status)
            : QStringLiteral("The service answered with status %1 (%2).").arg(reply.Status).arg(reason);
    return envelope;
}

} // namespace

ApiConnector::ApiConnector(ApiClientSettings settings)
    : m_core(std::make_shared<Core>(std::move(settings))) {}

ApiConnector::~ApiConnector() = default;

QString ApiConnector::BaseUrl() const {
    return m_core->baseUrl;
}

QString ApiConnector::UserAgent() const {
    return m_core->userAgent;
}

void ApiConnector::SetUserAgent(QString userAgent) {
    m_core->userAgent = std::move(userAgent);
}

void ApiConnector::SetAuthProvider(std::shared_ptr<IAuthProvider> provider) {
    m_core->provider = std::move(provider);
}

QString ApiConnector::ApiAddress(const QString &path) const {
    return m_core->apiUrl + path;
}

std::optional<json::Json> ApiConnector::ParseObject(const QByteArray &body) {
    if (json::NestedDeeperThan(std::string_view(body.constData(), static_cast<std::size_t>(body.size())),
                               json::MaxNesting)) {
        return std::nullopt;
    }
    json::Json parsed = json::Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    return parsed;
}

void ApiConnector::ThrowUnreadable(const json::JsonReadException &e) {
    throw BrivanApplicationException(std::string("The service's reply could not be read: ") + e.what());
}

void ApiConnector::ThrowFailure(const HttpReply &response, bool authenticationOn401) {
    ErrorResponse envelope;
    const std::optional<json::Json> body = ParseObject(response.Body);
    try {
        envelope = body ? json::Read<ErrorResponse>(*body) : EnvelopeOfStatus(response);
    } catch (const json::JsonReadException &) {
        envelope = EnvelopeOfStatus(response);
    }
    if (authenticationOn401 && envelope.Status == 401) {
        throw AuthenticationRequiredException();
    }
    throw ApiErrorException(envelope);
}

QCoro::Task<HttpReply> ApiConnector::SendAuthenticated(std::shared_ptr<Core> core, QByteArray verb,
                                                       QString endpoint) {
    CheckOperationPath(core->apiUrl, endpoint);
    const std::shared_ptr<IAuthProvider> provider = core->provider;
    if (!provider || !provider->IsAuthorized()) {
        throw AuthenticationRequiredException();
    }
    QNetworkRequest request = ServiceRequest(*core, endpoint);
    co_await Authenticate(provider, request);
    HttpReply reply = co_await core->session.Send(verb, request, {});
    co_return reply;
}

QCoro::Task<HttpReply> ApiConnector::PostJson(std::shared_ptr<Core> core, QString endpoint, std::string json,
                                              TokenUse tokenUse) {
    const std::shared_ptr<IAuthProvider> provider = core->provider;
    QNetworkRequest request = ServiceRequest(*core, endpoint);
    if (tokenUse == TokenUse::Always) {
        // Sending without the token would only be refused; nothing goes out.
        if (!provider) {
            throw AuthenticationRequiredException();
        }
        co_await Authenticate(provider, request);
    } else if (tokenUse == TokenUse::IfSignedIn && provider && provider->IsAuthorized()) {
        co_await Authenticate(provider, request);
    }
    request.setRawHeader("Content-Type", "application/json; charset=utf-8");
    HttpReply reply = co_await core->session.Send("POST", request, QByteArray::fromStdString(json));
    co_return reply;
}

QCoro::Task<DataResponse<UserToken>> ApiConnector::Authorize(QString login, QString password) {
    return PostData<UserToken>(ApiAddress(QStringLiteral("/oauth/token")),
                               Requests::Credentials(std::move(login), std::move(password), m_core->client));
}

QCoro::Task<DataResponse<UserToken>> ApiConnector::GetAccessTokenByRefreshToken(QString refreshToken) {
    const Requests::RefreshTokenAuth body(std::move(refreshToken), m_core->client);
    return PostOwn<UserToken>(m_core, ApiAddress(QStringLiteral("/oauth/token")),
                              json::Dump(json::Write(body, json::Naming::SnakeCase), true), TokenUse::Never,
                              false);
}

QCoro::Task<DataResponse<AuthToken>> ApiConnector::GetSsoToken() {
    return PostData<AuthToken>(ApiAddress(QStringLiteral("/v1/auths")), json::Json::object());
}

QCoro::Task<QString> ApiConnector::SsoLink(QCoro::Task<DataResponse<AuthToken>> token, QString baseUrl,
                                           QString url) {
    const DataResponse<AuthToken> reply = co_await std::move(token);
    const QString value = reply.RequireData().Token;
    if (value.isEmpty()) {
        throw BrivanApplicationException("The service gave no single-sign-on token.");
    }
    co_return baseUrl + QLatin1String("/auth/") + Escaped(value) + QLatin1String("?url=") + Escaped(url);
}

QCoro::Task<QString> ApiConnector::PrepareUrlForSso(QString url) {
    return SsoLink(GetSsoToken(), m_core->baseUrl, std::move(url));
}

QCoro::Task<DataResponse<ApiHealthStatus>> ApiConnector::Test() {
    throw NotImplementedException();
}

QCoro::Task<DataResponse<Account>> ApiConnector::CurrentAccount() {
    return GetData<Account>(ApiAddress(QStringLiteral("/v1/account")));
}

QCoro::Task<DataResponse<PluginVersion>> ApiConnector::GetLastVersion() {
    throw NotImplementedException();
}

QCoro::Task<DataResponse<std::vector<Notification>>> ApiConnector::GetNotifications() {
    return GetData<std::vector<Notification>>(ApiAddress(
        QStringLiteral("/v1/notifications?populate=actor%20bundle%20message%20project%20announcement"
                       "&limit=100")));
}

QCoro::Task<DataResponse<std::vector<ProjectInfo>>> ApiConnector::ListProjects() {
    return GetData<std::vector<ProjectInfo>>(
        ApiAddress(QStringLiteral("/v1/projects?skip=0&limit=1000&select=-data%20-metadata%20-bundles")));
}

QCoro::Task<DataResponse<ProjectInfo>> ApiConnector::GetProject(QString projectId) {
    return GetData<ProjectInfo>(ApiAddress(QStringLiteral("/v1/projects/") + Escaped(projectId)));
}

QCoro::Task<DataResponse<std::vector<User>>> ApiConnector::GetProjectUsers(QString projectId) {
    return GetData<std::vector<User>>(
        ApiAddress(QStringLiteral("/v1/projects/%1/users").arg(Escaped(projectId))));
}

QCoro::Task<DataResponse<std::vector<DesignInfo>>> ApiConnector::GetProjectDesigns(QString projectId) {
    return GetData<std::vector<DesignInfo>>(
        ApiAddress(QStringLiteral("/v1/bundles?limit=*&project=") + Escaped(projectId)));
}

QCoro::Task<DataResponse<Project::Invitees>> ApiConnector::GetProjectInvitees(QString projectId) {
    return GetData<Project::Invitees>(
        ApiAddress(QStringLiteral("/v1/projects/%1/invitees").arg(Escaped(projectId))));
}

QCoro::Task<DataResponse<Project::Invite>> ApiConnector::ProjectInvite(QString projectId,
                                                                       QStringList emails) {
    json::Json body = json::Json::object();
    body["projectId"] = json::Write(projectId);
    body["email"] = json::Write(emails.join(u';'));
    return PostData<Project::Invite>(ApiAddress(QStringLiteral("/v1/invites/project")), std::move(body));
}

QCoro::Task<DataResponse<ProjectInfo>> ApiConnector::CreateProject(ProjectCreateModel project) {
    return PostOwn<ProjectInfo>(m_core, ApiAddress(QStringLiteral("/v1/projects")),
                                json::Dump(json::Write(project), true), TokenUse::Always, true);
}

QCoro::Task<DataResponse<DesignInfo>> ApiConnector::GetDesign(QString designId) {
    return GetData<DesignInfo>(ApiAddress(QStringLiteral("/v1/bundles/") + Escaped(designId)));
}

QCoro::Task<DataResponse<std::vector<Spot>>> ApiConnector::GetSpots(QString designId) {
    return GetData<std::vector<Spot>>(
        ApiAddress(QStringLiteral("/v1/spots?limit=9999&bundle=") + Escaped(designId)));
}

QCoro::Task<DataResponse<Spot>> ApiConnector::AddSpot(Spot spot) {
    return PostData<Spot>(ApiAddress(QStringLiteral("/v1/spots")), std::move(spot));
}

QCoro::Task<DataResponse<std::vector<Message>>> ApiConnector::GetMessages(QString designId) {
    return GetData<std::vector<Message>>(
        ApiAddress(QStringLiteral("/v1/messages?populate=sender%20mentionees&bundle=%1&limit=9999")
                       .arg(Escaped(designId))));
}

QCoro::Task<DataResponse<Message>> ApiConnector::SendMessage(QString spotId, QString message) {
    json::Json body = json::Json::object();
    body["bundleSpot"] = json::Write(spotId);
    body["message"] = json::Write(message);
    return PostOwn<Message>(m_core, ApiAddress(QStringLiteral("/v1/messages")), json::Dump(body, true),
                            TokenUse::Always, false);
}

QCoro::Task<DataResponse<Invite>> ApiConnector::DeleteInvite(QString inviteId) {
    return DeleteData<Invite>(ApiAddress(QStringLiteral("/v1/invites/") + Escaped(inviteId)));
}

QCoro::Task<std::shared_ptr<DesignInfoBase>> ApiConnector::UploadBundle(BundleRequest bundle,
                                                                        QString filePath) {
    return Upload(m_core, std::move(bundle), std::move(filePath), {});
}

QCoro::Task<std::shared_ptr<DesignInfoBase>>
ApiConnector::UploadBundle(BundleRequest bundle, QString filePath, std::stop_token ct) {
    return Upload(m_core, std::move(bundle), std::move(filePath), std::move(ct));
}

QCoro::Task<std::shared_ptr<DesignInfoBase>>
ApiConnector::Upload(std::shared_ptr<Core> core, BundleRequest bundle, QString filePath, std::stop_token ct) {
    const std::shared_ptr<IAuthProvider> provider = core->provider;
    if (!provider) {
        throw AuthenticationRequiredException();
    }
    QNetworkRequest request = ServiceRequest(*core, core->apiUrl + QLatin1String("/v1/bundles/upload"));
    const json::Json description = json::Write(bundle);
    co_await Authenticate(provider, request);

    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        throw IOException("Cannot read the bundle archive " + filePath.toStdString() + ": " +
                          file.errorString().toStdString());
    }
    const QByteArray archive = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw IOException("Cannot read the bundle archive " + filePath.toStdString() + ": " +
                          file.errorString().toStdString());
    }
    file.close();
    const MultipartBody body = BundleUploadBody(QUuid::createUuid().toString(QUuid::WithoutBraces),
                                                QFileInfo(filePath).fileName(), archive, description);
    request.setRawHeader("Content-Type", body.ContentType);

    const HttpReply reply =
        co_await core->session.Send("POST", request, body.Bytes, RedirectRule::SameOrigin, ct);
    if (!reply.IsSuccess()) {
        ThrowFailure(reply, false);
    }
    // The status decides the shape: a new design carries its whole project, any other its identifier.
    const DataResponse<DesignInfoPreview> preview = ReadData<DesignInfoPreview>(reply);
    if (!preview.Data) {
        throw BrivanApplicationException("The service's reply to the upload carries no data.");
    }
    if (preview.Data->Status() == BundleStatus::New) {
        co_return std::make_shared<DesignInfoForNewStatus>(
            ReadData<DesignInfoForNewStatus>(reply).RequireData());
    }
    co_return std::make_shared<DesignInfo>(ReadData<DesignInfo>(reply).RequireData());
}

QCoro::Task<QString> ApiConnector::DownloadFile(DesignInfoBase design, QString fileName) {
    return Download(m_core, design.BlobUrlPrefix.isEmpty()
                                ? QString()
                                : design.BlobUrlPrefix.toString(QUrl::FullyEncoded) + u'/' + fileName);
}

QCoro::Task<QString> ApiConnector::DownloadBundleFile(DesignInfoBase design, QString fileName) {
    return DownloadFile(std::move(design), QLatin1String("bundle/") + fileName);
}

QCoro::Task<QString> ApiConnector::Download(std::shared_ptr<Core> core, QString address) {
    // The file store is not the web API: no token, no "Accept", no user agent of ours.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        throw BrivanApplicationException("The design has no http or https file address.");
    }
    const HttpReply reply =
        co_await core->session.Send("GET", QNetworkRequest(url), {}, RedirectRule::NoDowngrade);
    if (!reply.IsSuccess()) {
        throw BrivanApplicationException(QString::fromUtf8(reply.Body));
    }
    QTemporaryFile file(platform::ApplicationData::Current().TemporaryFolder() +
                        QLatin1String("/download-XXXXXX"));
    file.setAutoRemove(false);
    if (!file.open() || file.write(reply.Body) != reply.Body.size() || !file.flush()) {
        const std::string error = file.errorString().toStdString();
        file.remove();
        throw IOException("Cannot write the downloaded file: " + error);
    }
    const QString path = QFileInfo(file.fileName()).absoluteFilePath();
    file.close();
    co_return path;
}

} // namespace brivan::client
