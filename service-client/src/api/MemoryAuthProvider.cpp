/*
 * GetToken is a coroutine, so its exception reaches the caller when the task is awaited.
 */
#include "api/MemoryAuthProvider.h"

#include "api/ApiExceptions.h"

namespace brivan::client {

QCoro::Task<UserToken> MemoryAuthProvider::GetToken() {
    if (!m_token) {
        throw AuthenticationRequiredException();
    }
    co_return *m_token;
}

} // namespace brivan::client
