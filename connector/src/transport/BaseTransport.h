#pragma once

#include "ITransport.h"

namespace brivan::xd {

// Base of every concrete transport. The generic send (request object to JSON text, reply text to a
// typed response or a connector exception) lives here once for all of them.
class BaseTransport : public ITransport {
public:
    using ITransport::Send;
};

} // namespace brivan::xd
