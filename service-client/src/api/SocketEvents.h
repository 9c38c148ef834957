#pragma once

namespace brivan::client {

// The event names of the live channel. The client listens to WS_CONNECT, WS_ERROR and
// WS_MESSAGE_CREATE and sends WS_MESSAGE_CREATE; the others name the service's further events.
struct SocketEvents {
    static constexpr auto WS_ERROR = "error";
    static constexpr auto WS_CONNECT = "connect";
    static constexpr auto WS_DISCONNECT = "disconnect";
    // The doubled "C" is the constants' own spelling.
    static constexpr auto WS_RECCONNECT = "reconnect";
    static constexpr auto WS_RECCONNECT_ATTEMPT = "reconnectAttempt";
    static constexpr auto WS_MESSAGE_LIST = "message:list";
    static constexpr auto WS_MESSAGE_CREATE = "message:create";
    static constexpr auto WS_MESSAGE_DELETE = "message:delete";
    static constexpr auto WS_MESSAGE_UPDATE = "message:update";
    static constexpr auto WS_SPOT_CREATE = "bundleSpot:create";
    static constexpr auto WS_SPOT_UPDATE = "bundleSpot:update";
    static constexpr auto WS_SPOT_DELETE = "bundleSpot:delete";
    static constexpr auto WS_PROJECT_CREATE = "project:create";
    static constexpr auto WS_PROJECT_UPDATE = "project:update";
    static constexpr auto WS_PROJECT_DELETE = "project:delete";
    static constexpr auto WS_PROJECT_ARCHIVE = "project:archive";
    static constexpr auto WS_PROJECT_ACTIVE = "project:active";
    static constexpr auto WS_BUNDLE_CREATE = "bundle:create";
    static constexpr auto WS_BUNDLE_UPDATE = "bundle:update";
    static constexpr auto WS_BUNDLE_READY = "bundle:ready";
    static constexpr auto WS_BUNDLE_DELETE = "bundle:delete";
    static constexpr auto WS_TAG_ADD = "project:tags:add";
    static constexpr auto WS_TAG_UPDATE = "project:tags:update";
    static constexpr auto WS_TAG_DELETE = "project:tags:delete";
    static constexpr auto MENTIONS_UPDATE = "mentionees:refresh";
};

} // namespace brivan::client
