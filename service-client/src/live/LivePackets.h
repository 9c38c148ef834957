#pragma once

#include "json/JsonMapping.h"

#include <QString>

#include <chrono>
#include <optional>

// The text packets of the live channel: Engine.IO 3 packets, one to a websocket text frame, and
// inside their message packets the Socket.IO 2 packets of the default namespace.
namespace brivan::client::live {

enum class EnginePacketType : char {
    Open = '0',
    Close = '1',
    Ping = '2',
    Pong = '3',
    Message = '4',
    Upgrade = '5',
    Noop = '6',
};

struct EnginePacket {
    EnginePacketType Type = EnginePacketType::Noop;
    QString Data;
};

// The packet of one text frame; nothing for a frame that is not one.
std::optional<EnginePacket> ParseEnginePacket(const QString &frame);

// What the server's open packet tells: the session and its heartbeat.
struct EngineHandshake {
    QString Sid;
    std::chrono::milliseconds PingInterval{0};
    std::chrono::milliseconds PingTimeout{0};
};

// The data of an open packet; nothing when it lacks the session or a positive interval or time-out.
std::optional<EngineHandshake> ParseHandshake(const QString &data);

enum class SocketPacketType {
    Connect = 0,
    Disconnect = 1,
    Event = 2,
    Ack = 3,
    Error = 4,
    BinaryEvent = 5,
    BinaryAck = 6,
};

struct SocketPacket {
    SocketPacketType Type = SocketPacketType::Connect;
    QString Namespace = QStringLiteral("/");
    std::optional<qint64> Id;
    // The packet's JSON data (null when it has none); an event's is an array whose first member is
    // the event's name.
    json::Json Data;
};

// The Socket.IO packet that a message packet carries; nothing for one that is not well-formed (an
// unknown type, data that is not JSON or nests deeper than json::MaxNesting, an event without a name).
std::optional<SocketPacket> ParseSocketPacket(const QString &text);

// The frame of an event of the default namespace: "42" and the JSON array of the name and argument.
QString EventFrame(const QString &name, const json::Json &argument);

} // namespace brivan::client::live
