#include "live/LivePackets.h"

#include <limits>

namespace brivan::client::live {

namespace {

// The JSON of a packet; nothing for text that is not JSON or nests deeper than any message of the
// channel does (copying such a value would use up the stack).
std::optional<json::Json> ParseJson(const QString &text) {
    const std::string utf8 = text.toStdString();
    if (json::NestedDeeperThan(utf8, json::MaxNesting)) {
        return std::nullopt;
    }
    json::Json parsed = json::Json::parse(utf8, nullptr, false);
    if (parsed.is_discarded()) {
        return std::nullopt;
    }
    return parsed;
}

std::optional<std::chrono::milliseconds> PositiveMilliseconds(const json::Json &object, const char *name) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_number_integer() || found->get<std::int64_t>() <= 0 ||
        found->get<std::int64_t>() > std::numeric_limits<int>::max() / 2) {
        return std::nullopt;
    }
    return std::chrono::milliseconds(found->get<std::int64_t>());
}

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

std::optional<EnginePacket> ParseEnginePacket(const QString &frame) {
    if (frame.isEmpty() || frame[0] < u'0' || frame[0] > u'6') {
        return std::nullopt;
    }
    return EnginePacket{static_cast<EnginePacketType>(frame[0].toLatin1()), frame.mid(1)};
}

std::optional<EngineHandshake> ParseHandshake(const QString &data) {
    const std::optional<json::Json> json = ParseJson(data);
    if (!json || !json->is_object()) {
        return std::nullopt;
    }
    const auto sid = json->find("sid");
    const auto interval = PositiveMilliseconds(*json, "pingInterval");
    const auto timeout = PositiveMilliseconds(*json, "pingTimeout");
    if (sid == json->end() || !sid->is_string() || sid->get_ref<const std::string &>().empty() || !interval ||
        !timeout) {
        return std::nullopt;
    }
    return EngineHandshake{QString::fromStdString(sid->get<std::string>()), *interval, *timeout};
}

std::optional<SocketPacket> ParseSocketPacket(const QString &text) {
    if (text.isEmpty() || text[0] < u'0' || text[0] > u'6') {
        return std::nullopt;
    }
    SocketPacket packet;
    packet.Type = static_cast<SocketPacketType>(text[0].unicode() - u'0');
    qsizetype i = 1;
    if (packet.Type == SocketPacketType::BinaryEvent || packet.Type == SocketPacketType::BinaryAck) {
        // The number of attachments and a "-"; the attachments themselves come as binary frames.
        const qsizetype dash = text.indexOf(u'-', i);
        if (dash < 0) {
            return std::nullopt;
        }
        i = dash + 1;
    }
    if (i < text.size() && text[i] == u'/') {
        const qsizetype comma = text.indexOf(u',', i);
        packet.Namespace = text.mid(i, comma < 0 ? -1 : comma - i);
        i = comma < 0 ? text.size() : comma + 1;
    }
    const qsizetype idStart = i;
    while (i < text.size() && IsDigit(text[i]) && i - idStart < 18) {
        ++i;
    }
    if (i > idStart) {
        packet.Id = text.mid(idStart, i - idStart).toLongLong();
    }
    if (i < text.size()) {
        std::optional<json::Json> data = ParseJson(text.mid(i));
        if (!data) {
            return std::nullopt;
        }
        packet.Data = std::move(*data);
    }
    if (packet.Type == SocketPacketType::Event &&
        (!packet.Data.is_array() || packet.Data.empty() || !packet.Data.front().is_string())) {
        return std::nullopt;
    }
    return packet;
}

QString EventFrame(const QString &name, const json::Json &argument) {
    json::Json array = json::Json::array();
    array.push_back(name.toStdString());
    array.push_back(argument);
    return QStringLiteral("42") + QString::fromStdString(json::Dump(array, false));
}

} // namespace brivan::client::live
