#include "services/AuthorizationService.h"

#include "api/ApiExceptions.h"
#include "api/WeakAuthProvider.h"
#include "core/Spawn.h"
#include "services/DefaultTokenProvider.h"

namespace brivan::client {

namespace {

// The token of a sign-in or refresh reply; one without an access token is refused.
UserToken IssuedToken(const DataResponse<UserToken> &reply, const char *what) {
    if (!reply.Data || reply.Data->AccessToken.isEmpty()) {
        throw BrivanApplicationException(std::string("The service's reply to the ") + what +
                                         " carries no access token.");
    }
    return *reply.Data;
}

} // namespace

AuthorizationService::AuthorizationService(std::shared_ptr<IApiConnector> apiConnector,
                                           std::shared_ptr<ITokenProvider> tokenProvider)
    : m_apiConnector(std::move(apiConnector)),
      m_tokenProvider(tokenProvider ? std::move(tokenProvider) : std::make_shared<DefaultTokenProvider>()) {}

bool AuthorizationService::IsAuthorized() {
    return m_tokenProvider->Exists();
}

QCoro::Task<UserToken> AuthorizationService::GetToken() {
    const std::shared_ptr<AuthorizationService> self = shared_from_this();
    co_await m_tokenProvider->Load();
    if (!m_tokenProvider->Exists()) {
        throw AuthenticationRequiredException();
    }
    if (m_tokenProvider->IsExpired()) {
        co_await Refresh();
        if (!m_tokenProvider->Exists()) {
            throw AuthenticationRequiredException();
        }
    }
    UserToken token;
    token.AccessToken = m_tokenProvider->AccessToken();
    token.RefreshToken = m_tokenProvider->RefreshToken();
    token.TokenType = m_tokenProvider->Type();
    co_return token;
}

QCoro::Task<> AuthorizationService::Refresh() {
    if (m_refresh) {
        const std::shared_ptr<Completion<std::exception_ptr>> refresh = m_refresh;
        const std::optional<std::exception_ptr> outcome = co_await refresh->Wait();
        if (outcome && *outcome) {
            std::rethrow_exception(*outcome);
        }
        co_return;
    }
    const auto refresh = std::make_shared<Completion<std::exception_ptr>>();
    m_refresh = refresh;
    const std::uint64_t generation = m_generation;
    std::exception_ptr failure;
    try {
        const DataResponse<UserToken> reply =
            co_await m_apiConnector->GetAccessTokenByRefreshToken(m_tokenProvider->RefreshToken());
        const UserToken token = IssuedToken(reply, "token refresh");
        // Signed out (or in anew) while the refresh was on its way: the answer is of no use.
        if (generation == m_generation) {
            co_await m_tokenProvider->Save(token);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    m_refresh.reset();
    refresh->Complete(failure);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<Account> AuthorizationService::Current() {
    const std::shared_ptr<IApiConnector> api = m_apiConnector;
    const DataResponse<Account> reply = co_await api->CurrentAccount();
    co_return reply.RequireData();
}

QCoro::Task<> AuthorizationService::Authorize(QString username, QString password) {
    const std::shared_ptr<AuthorizationService> self = shared_from_this();
    const DataResponse<UserToken> reply =
        co_await m_apiConnector->Authorize(std::move(username), std::move(password));
    const UserToken token = IssuedToken(reply, "sign-in");
    ++m_generation;
    co_await m_tokenProvider->Save(token);
    m_apiConnector->SetAuthProvider(WeakAuthProvider(std::static_pointer_cast<IAuthProvider>(self)));
    emit SignedIn(this);
}

void AuthorizationService::Logout() {
    ++m_generation;
    Spawn(m_tokenProvider->Clear(), Observe::Unobserved, "the removal of the stored token");
    emit SignedOut(this);
}

} // namespace brivan::client
