#pragma once

#include "api/IApiConnector.h"
#include "core/Completion.h"
#include "services/IAuthorizationService.h"
#include "services/ITokenProvider.h"

#include <cstdint>
#include <exception>
#include <memory>

namespace brivan::client {

// Signs the user in and out and hands out a valid token, refreshing it when it has expired. It
// keeps no token of its own: every answer comes from the token store.
//
// Made with std::make_shared: it gives the web API client a reference to itself that does not keep
// it alive (the client is its own), and each operation keeps it alive until it ends.
class AuthorizationService : public IAuthorizationService,
                             public std::enable_shared_from_this<AuthorizationService> {
    Q_OBJECT

public:
    // Without a token store it keeps the token in memory for this run.
    AuthorizationService(std::shared_ptr<IApiConnector> apiConnector,
                         std::shared_ptr<ITokenProvider> tokenProvider);

    // A token is stored; whether it has expired does not matter here.
    bool IsAuthorized() override;
    // The stored token, refreshed first when it has expired. Requests that find it expired at the
    // same time share one refresh. AuthenticationRequiredException without a stored token (or when
    // the user signed out meanwhile); a refused refresh fails with ApiErrorException and keeps the
    // expired token, so the next request tries again.
    QCoro::Task<UserToken> GetToken() override;
    QCoro::Task<Account> Current() override;
    // A failed sign-in, or a reply without an access token (BrivanApplicationException), stores
    // nothing, raises nothing and leaves the stored token as it was.
    QCoro::Task<> Authorize(QString username, QString password) override;
    // Forgets the token at once (its removal from the store is not awaited) and raises SignedOut.
    // A refresh still on its way is not stored.
    void Logout() override;

private:
    QCoro::Task<> Refresh();

    const std::shared_ptr<IApiConnector> m_apiConnector;
    const std::shared_ptr<ITokenProvider> m_tokenProvider;
    // The refresh on its way, which every request that finds the token expired waits for.
    std::shared_ptr<Completion<std::exception_ptr>> m_refresh;
    // Changes with each sign-in and sign-out, so a refresh that began before either is not stored.
    std::uint64_t m_generation = 0;
};

} // namespace brivan::client
