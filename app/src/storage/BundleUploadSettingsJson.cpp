#include "BundleUploadSettingsJson.h"

#include "storage/DateTimeText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace brivan::app {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

[[noreturn]] void Fail(const std::string &message) {
    throw HistoryFormatException(message);
}

OrderedJson Text(const QString &text) {
    return text.isNull() ? OrderedJson(nullptr) : OrderedJson(text.toStdString());
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The member by its exact name, else the first whose name differs only in letter case; null
// counts as absent.
const Json *Member(const Json &object, std::string_view name) {
    const Json *found = nullptr;
    if (const auto exact = object.find(std::string(name)); exact != object.end()) {
        found = &*exact;
    } else {
        for (const auto &[key, value] : object.items()) {
            if (SameIgnoringCase(key, name)) {
                found = &value;
                break;
            }
        }
    }
    return found != nullptr && !found->is_null() ? found : nullptr;
}

QString TextMember(const Json &entry, std::string_view name) {
    const Json *value = Member(entry, name);
    if (value == nullptr) {
        return {};
    }
    if (!value->is_string()) {
        Fail("\"" + std::string(name) + "\" of an entry is not a text");
    }
    return QString::fromStdString(value->get<std::string>());
}

// The nearest instant that the file's form carries. A time read with an offset or in local time can
// leave the four-digit years once in UTC (the first moment of the year 1 east of UTC), and written
// so it would make the whole history unreadable at the next start.
QDateTime WithinWrittenYears(const QDateTime &utc) {
    static const QDateTime latest(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
    return std::clamp(utc, EarliestDateTime(), latest);
}

BundleUploadProject ReadEntry(const Json &entry) {
    if (!entry.is_object()) {
        Fail("an entry of \"Mapping\" is not an object");
    }
    BundleUploadProject project{EarliestDateTime(), TextMember(entry, "DocumentId"),
                                TextMember(entry, "ProjectId")};
    if (const Json *createdAt = Member(entry, "CreatedAt")) {
        const auto read = createdAt->is_string()
                              ? ReadRoundTripDate(QString::fromStdString(createdAt->get<std::string>()))
                              : std::nullopt;
        if (!read) {
            Fail("\"CreatedAt\" of an entry is not a date-time");
        }
        project.CreatedAt = WithinWrittenYears(read->toUTC());
    }
    return project;
}

} // namespace

QByteArray WriteBundleUploadSettings(const BundleUploadSettings &settings) {
    OrderedJson mapping = OrderedJson::array();
    for (const BundleUploadProject &entry : settings.Mapping) {
        mapping.push_back({{"CreatedAt", WriteRoundTripDate(entry.CreatedAt.toUTC()).toStdString()},
                           {"DocumentId", Text(entry.DocumentId)},
                           {"ProjectId", Text(entry.ProjectId)}});
    }
    const std::string text = OrderedJson{{"Mapping", std::move(mapping)}}.dump();
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::shared_ptr<BundleUploadSettings> ReadBundleUploadSettings(const QByteArray &text) {
    if (text.trimmed().isEmpty()) {
        return nullptr;
    }
    Json document;
    try {
        document = Json::parse(text.begin(), text.end());
    } catch (const Json::exception &error) {
        Fail(std::string("not valid JSON: ") + error.what());
    }
    if (document.is_null()) {
        return nullptr;
    }
    if (!document.is_object()) {
        Fail("not a JSON object");
    }
    const Json *mapping = Member(document, "Mapping");
    if (mapping == nullptr || !mapping->is_array()) {
        Fail("\"Mapping\" is missing or not an array");
    }
    auto settings = std::make_shared<BundleUploadSettings>();
    for (const Json &entry : *mapping) {
        settings->Mapping.push_back(ReadEntry(entry));
    }
    return settings;
}

} // namespace brivan::app
