#pragma once

#include "api/IAuthProvider.h"

#include <memory>

namespace brivan::client {

// A token source that stands for another without keeping it alive. The authorization service holds
// the web API client and hands it itself as provider: a strong reference back would tie the two
// into a cycle that is never freed. Once the other is gone, nobody is signed in. A request that
// has begun keeps the other alive until its token is there.
std::shared_ptr<IAuthProvider> WeakAuthProvider(std::weak_ptr<IAuthProvider> provider);

} // namespace brivan::client
