#include "api/WeakAuthProvider.h"

#include "api/ApiExceptions.h"

namespace brivan::client {

namespace {

class WeakProvider : public IAuthProvider {
public:
    explicit WeakProvider(std::weak_ptr<IAuthProvider> provider) : m_provider(std::move(provider)) {}

    bool IsAuthorized() override {
        const std::shared_ptr<IAuthProvider> provider = m_provider.lock();
        return provider && provider->IsAuthorized();
    }

    QCoro::Task<UserToken> GetToken() override { return TokenOf(m_provider.lock()); }

private:
    // Not a member: this adapter may be replaced while the token is on its way.
    static QCoro::Task<UserToken> TokenOf(std::shared_ptr<IAuthProvider> provider) {
        if (!provider) {
            throw AuthenticationRequiredException();
        }
        UserToken token = co_await provider->GetToken();
        co_return token;
    }

    std::weak_ptr<IAuthProvider> m_provider;
};

} // namespace

std::shared_ptr<IAuthProvider> WeakAuthProvider(std::weak_ptr<IAuthProvider> provider) {
    return std::make_shared<WeakProvider>(std::move(provider));
}

} // namespace brivan::client
