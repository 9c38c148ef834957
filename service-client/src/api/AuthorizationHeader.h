#pragma once

#include "models/Tokens.h"

#include <QByteArray>
#include <QString>

namespace brivan::client {

// The "Authorization" value of a token: its type, one blank, its access token. A token that could
// end the header (a line break or another control character) never reaches it:
// BrivanApplicationException, naming no part of the token.
QByteArray AuthorizationValue(const UserToken &token);

// Whether the host names this machine ("localhost" or a loopback address): the only hosts that
// tokens may reach without TLS.
bool IsLoopbackHost(const QString &host);

} // namespace brivan::client
