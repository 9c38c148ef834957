#include "AppServiceMessage.h"

#include <QtEndian>

#include <nlohmann/json.hpp>

#include <array>

namespace brivan::platform {

namespace {

constexpr qint64 HeaderBytes = 4;

struct StatusName {
    AppServiceResponseStatus status;
    const char *name;
};

constexpr std::array StatusNames{
    StatusName{AppServiceResponseStatus::Success, "success"},
    StatusName{AppServiceResponseStatus::Failure, "failure"},
    StatusName{AppServiceResponseStatus::MessageSizeTooLarge, "message-size-too-large"},
    StatusName{AppServiceResponseStatus::Unknown, "unknown"},
};

const char *NameOf(AppServiceResponseStatus status) {
    for (const auto &entry : StatusNames) {
        if (entry.status == status) {
            return entry.name;
        }
    }
    return "unknown";
}

AppServiceResponseStatus StatusOf(const std::string &name) {
    for (const auto &entry : StatusNames) {
        if (name == entry.name) {
            return entry.status;
        }
    }
    return AppServiceResponseStatus::Unknown;
}

nlohmann::json ToJson(const ValueSet &values) {
    nlohmann::json object = nlohmann::json::object();
    for (auto it = values.begin(); it != values.end(); ++it) {
        object[it.key().toStdString()] = it.value().toStdString();
    }
    return object;
}

QByteArray Dump(const nlohmann::json &json) {
    const std::string text = json.dump();
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

nlohmann::json ParseObject(const QByteArray &body) {
    nlohmann::json json = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (!json.is_object()) {
        throw AppServiceProtocolError("a frame is not a JSON object");
    }
    return json;
}

ValueSet ValuesOf(const nlohmann::json &json) {
    auto found = json.find("values");
    if (found == json.end() || !found->is_object()) {
        throw AppServiceProtocolError("a frame has no \"values\" object");
    }
    ValueSet values;
    for (auto it = found->begin(); it != found->end(); ++it) {
        if (!it.value().is_string()) {
            throw AppServiceProtocolError("a value is not a text");
        }
        values.insert(QString::fromStdString(it.key()),
                      QString::fromStdString(it.value().get<std::string>()));
    }
    return values;
}

} // namespace

QByteArray EncodeFrame(const QByteArray &body) {
    QByteArray frame(HeaderBytes, Qt::Uninitialized);
    qToBigEndian(static_cast<quint32>(body.size()), frame.data());
    frame.append(body);
    return frame;
}

std::optional<QByteArray> TakeFrame(QIODevice &device, qint64 maxBytes) {
    if (device.bytesAvailable() < HeaderBytes) {
        return std::nullopt;
    }
    const QByteArray header = device.peek(HeaderBytes);
    const qint64 length = qFromBigEndian<quint32>(header.constData());
    if (length > maxBytes) {
        throw AppServiceProtocolError("a frame is larger than allowed");
    }
    if (device.bytesAvailable() < HeaderBytes + length) {
        return std::nullopt;
    }
    device.skip(HeaderBytes);
    return device.read(length);
}

QByteArray EncodeRequest(std::uint64_t id, const ValueSet &values) {
    return Dump({{"id", id}, {"values", ToJson(values)}});
}

QByteArray EncodeResponse(std::uint64_t id, AppServiceResponseStatus status, const ValueSet &values) {
    return Dump({{"id", id}, {"status", NameOf(status)}, {"values", ToJson(values)}});
}

AppServiceFrame DecodeFrame(const QByteArray &body) {
    const nlohmann::json json = ParseObject(body);
    auto id = json.find("id");
    if (id == json.end() || !id->is_number_unsigned() || id->get<std::uint64_t>() == 0) {
        throw AppServiceProtocolError("a frame has no request id");
    }
    AppServiceFrame frame;
    frame.Id = id->get<std::uint64_t>();
    if (auto status = json.find("status"); status != json.end()) {
        if (!status->is_string()) {
            throw AppServiceProtocolError("a response status is not a text");
        }
        frame.Status = StatusOf(status->get<std::string>());
    }
    frame.Values = ValuesOf(json);
    return frame;
}

QByteArray EncodeHandshake(const QString &token) {
    return Dump({{"token", token.toStdString()}});
}

QString DecodeHandshake(const QByteArray &body) {
    const nlohmann::json json = ParseObject(body);
    auto token = json.find("token");
    if (token == json.end() || !token->is_string()) {
        throw AppServiceProtocolError("the first frame carries no token");
    }
    return QString::fromStdString(token->get<std::string>());
}

} // namespace brivan::platform
