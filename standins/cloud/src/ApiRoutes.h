#pragma once

#include "Faults.h"
#include "HttpMessage.h"
#include "Store.h"

namespace brivan::standin {

// The web API under "/api": sign-in, account, projects, designs, spots, messages, invitations and
// the bundle upload, each answered in the service's envelopes. Uploaded archives are kept in the
// uploads folder as "<design id>.zip".
Response HandleApi(Store &store, const Faults &faults, const QString &uploadsFolder, const Request &request);

} // namespace brivan::standin
