/*
 * Holds the service's state in memory: one JSON object with an array per kind of record, and hash
 * tables for the tokens given out. Queries scan those arrays, link records by id and build fresh
 * answers, so a caller gets copies in which some ids are replaced by the records they name. Most
 * project and design queries pass through CanSee and give no value both for an unknown id and for
 * one the user may not see. SetBaseUrl has to be called before design or notification records are
 * built, as their file addresses start with it. The class takes no lock, so calls must not
 * overlap.
 */
#include "Store.h"

#include <QRandomGenerator>
#include <QSet>

namespace brivan::standin {

namespace {

// A missing key and a value that is not a string both come back as an empty string, so callers can
// compare fields without testing the type first.
QString Str(const Json &record, const char *key) {
    const auto found = record.find(key);
    return found != record.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                       : QString();
}

std::string S(const QString &text) {
    return text.toStdString();
}

// Anything but an array holds nothing, and items that are not strings are passed over.
bool Contains(const Json &array, const QString &value) {
    if (!array.is_array()) {
        return false;
    }
    for (const Json &item : array) {
        if (item.is_string() && item.get<std::string>() == value.toStdString()) {
            return true;
        }
    }
    return false;
}

} // namespace

Store::Store(Json demo, TokenSettings tokens) : m_data(std::move(demo)), m_tokens(std::move(tokens)) {
    // The const methods index these collections directly, and a const lookup of an absent key is
    // not allowed in the JSON library, so each one must exist from the start. "login" is not
    // filled in here; the demo data has to bring it for DemoLogin.
    for (const char *collection :
         {"companies", "users", "projects", "bundles", "spots", "messages", "invites", "notifications"}) {
        if (!m_data.contains(collection)) {
            m_data[collection] = Json::array();
        }
    }
}

// UTC with milliseconds and a fixed width, so comparing two of these texts as strings also orders
// them in time. ProjectRecord relies on that.
QString Store::Now() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// Six random 32-bit words make 24 bytes, written as 48 hex digits. Callers that want a shorter
// token cut it with left(), 12 digits keeping 48 random bits.
QString Store::NewToken() {
    quint32 words[6];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

// The prefix and a counter padded to 20 digits make 24 characters; the first id is
// "5e2b00000000000000000001". Projects, designs, spots, messages and invites share the counter, so
// an id made here is not repeated across those kinds.
QString Store::NewId() {
    // Made ids stay apart from the demo records' ids.
    return QStringLiteral("5e2b%1").arg(m_nextId++, 20, 10, QLatin1Char('0'));
}

// A linear scan that gives the first match, or null. The pointer leads into the stored array, so
// it must not be used after that same array has grown or lost a record; changes to another
// collection leave it valid.
const Json *Store::Find(const char *collection, const QString &id) const {
    for (const Json &record : m_data[collection]) {
        if (Str(record, "id") == id) {
            return &record;
        }
    }
    return nullptr;
}

const Json *Store::FindProject(const QString &projectId) const {
    return Find("projects", projectId);
}

// Looks at existence alone and does not ask who may see the design, unlike Design.
bool Store::DesignExists(const QString &designId) const {
    return Find("bundles", designId) != nullptr;
}

bool Store::IsUploaded(const QString &designId) const {
    return m_uploaded.contains(designId);
}

// ---- sign-in

Store::Login Store::DemoLogin() const {
    const Json &login = m_data["login"];
    const Json *user = Find("users", Str(login, "user"));
    return {user ? Str(*user, "email") : QString(), Str(login, "password")};
}

// Knows a single account, the demo login. The email is compared without regard to case, the
// password exactly, and the result is the user id that IssueToken takes.
std::optional<QString> Store::CheckPassword(const QString &email, const QString &password) const {
    const Login demo = DemoLogin();
    if (!demo.Email.isEmpty() && email.compare(demo.Email, Qt::CaseInsensitive) == 0 &&
        password == demo.Password) {
        return Str(m_data["login"], "user");
    }
    return std::nullopt;
}

// Makes an independent pair: the access token is stored with its expiry, the refresh token without
// one. With a lifetime of 3600 seconds, a token given at 12:00 is refused from 13:00 on, and the
// reply states that both as a number of seconds and as a moment.
Json Store::IssueToken(const QString &userId) {
    const QString access = NewToken();
    const QString refresh = NewToken();
    const QDateTime expires = QDateTime::currentDateTimeUtc().addSecs(m_tokens.AccessLifetime.count());
    m_accessTokens.insert(access, {userId, expires});
    m_refreshTokens.insert(refresh, userId);
    return Json{{"accessToken", S(access)},
                {"expiresIn", m_tokens.AccessLifetime.count()},
                {"expiredAt", S(expires.toString(Qt::ISODateWithMs))},
                {"refreshToken", S(refresh)},
                {"tokenType", "Bearer"}};
}

// Takes the whole header value. The scheme must be written exactly "Bearer ", whose 7 characters
// are cut off before the lookup. A token is already expired at the very moment of its expiry.
std::optional<QString> Store::UserOfAccessToken(const QByteArray &authorization) const {
    if (!authorization.startsWith("Bearer ")) {
        return std::nullopt;
    }
    const auto found = m_accessTokens.constFind(QString::fromLatin1(authorization.mid(7)));
    if (found == m_accessTokens.constEnd() || found->ExpiresAt <= QDateTime::currentDateTimeUtc()) {
        return std::nullopt;
    }
    return found->UserId;
}

// A refresh token works once: it is removed here, so the client needs a new pair from IssueToken
// to go on.
std::optional<QString> Store::UseRefreshToken(const QString &refreshToken) {
    const auto found = m_refreshTokens.find(refreshToken);
    if (found == m_refreshTokens.end()) {
        return std::nullopt;
    }
    // The id is copied first because erasing invalidates the iterator.
    QString userId = found.value();
    m_refreshTokens.erase(found);
    return userId;
}

// Entries stay in the table with an expiry one second back, so UserOfAccessToken refuses them on
// time. Refresh and single-sign-on tokens are untouched, which lets a client renew, and tokens
// issued afterwards work normally.
void Store::ExpireAccessTokens() {
    const QDateTime past = QDateTime::currentDateTimeUtc().addSecs(-1);
    for (Issued &issued : m_accessTokens) {
        issued.ExpiresAt = past;
    }
}

Json Store::IssueSsoToken(const QString &userId) {
    const QString token = NewToken();
    const QString now = Now();
    // Valid for 300 seconds, whatever lifetime is set for access tokens.
    const QDateTime expires = QDateTime::currentDateTimeUtc().addSecs(300);
    m_ssoTokens.insert(token, {userId, expires});
    return Json{{"token", S(token)},
                {"user", S(userId)},
                {"exipredAt", S(expires.toString(Qt::ISODateWithMs))},
                {"createdAt", S(now)},
                {"updatedAt", S(now)}};
}

// Removes the token on success, so a second use within the 300 seconds fails like an unknown
// token.
std::optional<QString> Store::UseSsoToken(const QString &token) {
    const auto found = m_ssoTokens.find(token);
    if (found == m_ssoTokens.end() || found->ExpiresAt <= QDateTime::currentDateTimeUtc()) {
        return std::nullopt;
    }
    QString userId = found->UserId;
    m_ssoTokens.erase(found);
    return userId;
}

// ---- records

Json Store::UserRecord(const QString &userId) const {
    const Json *user = Find("users", userId);
    if (!user) {
        return nullptr;
    }
    Json record = Json::object();
    for (const char *key : {"id", "email", "nickname", "role", "picture", "gravatar", "profile"}) {
        record[key] = user->value(key, Json());
    }
    return record;
}

// Builds on UserRecord and replaces the company id in each access with the full company record, or
// null if there is none. The id must belong to a stored user.
Json Store::Account(const QString &userId) const {
    Json account = UserRecord(userId);
    const Json *user = Find("users", userId);
    Json accesses = Json::array();
    for (const Json &access : user->value("accesses", Json::array())) {
        const Json *company = Find("companies", Str(access, "company"));
        accesses.push_back(
            Json{{"id", access["id"]}, {"role", access["role"]}, {"company", company ? *company : Json()}});
    }
    account["accesses"] = accesses;
    account["samlProfile"] = user->value("samlProfile", false);
    return account;
}

// The visibility rule the other queries rest on: the owner or anyone listed in "users". The
// project's "accesses" and its company play no part.
bool Store::CanSee(const Json &project, const QString &userId) const {
    return Str(project, "user") == userId || Contains(project["users"], userId);
}

// The design count and the latest change are worked out from the designs on each call, so they
// need no upkeep when a design is added. Optional keys get a default, but id, name, type,
// baseline, user and the two dates must be in the stored project.
Json Store::ProjectRecord(const Json &project, bool withData) const {
    const QString id = Str(project, "id");
    int count = 0;
    QString latest;
    for (const Json &design : m_data["bundles"]) {
        if (Str(design, "project") == id) {
            ++count;
            // Compares the dates as text, which works because they share one ISO format:
            // "2019-06-01T..." wins over "2019-05-31T...". With no designs it stays empty and is
            // answered as null.
            latest = std::max(latest, Str(design, "updatedAt"));
        }
    }
    Json record{{"id", project["id"]},
                {"name", project["name"]},
                {"type", project["type"]},
                {"baseline", project["baseline"]},
                {"user", project["user"]},
                {"company", project.value("company", Json())},
                {"users", project.value("users", Json::array())},
                {"bundlesCount", count},
                {"shareToken", project.value("shareToken", Json())},
                {"bundlesUpdatedAt", latest.isEmpty() ? Json() : Json(S(latest))}};
    if (withData) {
        record["data"] = project.value("data", Json());
    }
    record["accesses"] = project.value("accesses", Json::array());
    record["createdAt"] = project["createdAt"];
    record["updatedAt"] = project["updatedAt"];
    return record;
}

std::optional<Json> Store::Project(const QString &projectId, const QString &userId, bool withData) const {
    const Json *project = FindProject(projectId);
    if (!project || !CanSee(*project, userId)) {
        return std::nullopt;
    }
    return ProjectRecord(*project, withData);
}

Json Store::Projects(const QString &userId, int skip, int limit, bool withData) const {
    Json list = Json::array();
    int index = 0;
    for (const Json &project : m_data["projects"]) {
        // The order of the tests matters: the index advances for visible projects alone, so hidden
        // ones do not use up the skip. With skip 1 and limit 2, visible projects A, B, C and D
        // give B and C.
        if (CanSee(project, userId) && index++ >= skip && static_cast<int>(list.size()) < limit) {
            list.push_back(ProjectRecord(project, withData));
        }
    }
    return list;
}

std::optional<Json> Store::ProjectUsers(const QString &projectId, const QString &userId) const {
    const Json *project = FindProject(projectId);
    if (!project || !CanSee(*project, userId)) {
        return std::nullopt;
    }
    Json users = Json::array();
    // The ids must be strings; one that names no stored user yields a null entry, so the list
    // keeps its length.
    for (const Json &id : (*project)["users"]) {
        users.push_back(UserRecord(QString::fromStdString(id.get<std::string>())));
    }
    return users;
}

std::optional<Json> Store::Invitees(const QString &projectId, const QString &userId) const {
    const Json *project = FindProject(projectId);
    if (!project || !CanSee(*project, userId)) {
        return std::nullopt;
    }
    Json accesses = Json::array();
    // Accesses are rebuilt with the user's record in place of the id, while the invites below are
    // given as stored.
    for (const Json &access : project->value("accesses", Json::array())) {
        accesses.push_back(
            Json{{"user", UserRecord(Str(access, "user"))}, {"role", access["role"]}, {"id", access["id"]}});
    }
    Json invites = Json::array();
    for (const Json &invite : m_data["invites"]) {
        if (Str(invite, "project") == projectId) {
            invites.push_back(invite);
        }
    }
    return Json{{"accesses", accesses}, {"invites", invites}};
}

// The model must carry name, type and baseline. The creator becomes the owner and the first entry
// in "users", so CanSee lets them in at once.
Json Store::CreateProject(const Json &model, const QString &userId) {
    const QString now = Now();
    Json project{{"id", S(NewId())},
                 {"name", model["name"]},
                 {"type", model["type"]},
                 {"baseline", model["baseline"]},
                 {"user", S(userId)},
                 {"company", model.value("company", Json())},
                 {"users", Json::array({S(userId)})},
                 {"shareToken", S(QStringLiteral("sh-") + NewToken().left(12))},
                 {"accesses", Json::array()},
                 {"data", Json{{"colors", Json::array()}, {"fonts", nullptr}}},
                 {"createdAt", S(now)},
                 {"updatedAt", S(now)}};
    m_data["projects"].push_back(project);
    // Goes through ProjectRecord so that the reply has the same form as later queries, here with a
    // count of 0 and a null date of the latest design.
    return ProjectRecord(project, true);
}

// Shapes a stored design for the API: listed keys that are absent become null, and the member list
// is taken from the project as it is now. A stored key that is not listed, such as "batchId", does
// not reach the client.
Json Store::DesignRecord(const Json &design) const {
    const Json *project = FindProject(Str(design, "project"));
    const QString id = Str(design, "id");
    Json record = Json::object();
    for (const char *key :
         {"id", "project", "name", "normalizedName", "user", "artboardName", "artboardId", "baseline", "type",
          "shareToken", "fileHash", "fileName", "isDeleted", "version"}) {
        record[key] = design.value(key, Json());
    }
    record["projectUsers"] = project ? (*project)["users"] : Json::array();
    record["users"] = Json::array({design["user"]});
    for (const char *key : {"status", "role", "storedOn", "source", "token"}) {
        record[key] = design.value(key, Json());
    }
    // HandleFile answers below this address, at "/bundle/" and a file name.
    record["blobUrlPrefix"] = S(m_baseUrl + QLatin1String("/files/") + id);
    record["data"] = design.value("data", Json());
    record["createdAt"] = design["createdAt"];
    record["updatedAt"] = design["updatedAt"];
    return record;
}

std::optional<Json> Store::Design(const QString &designId, const QString &userId) const {
    const Json *design = Find("bundles", designId);
    // A missing design leaves the project null as well, so the one test below covers an unknown
    // design, a design without a project and a project the user may not see.
    const Json *project = design ? FindProject(Str(*design, "project")) : nullptr;
    if (!project || !CanSee(*project, userId)) {
        return std::nullopt;
    }
    return DesignRecord(*design);
}

std::optional<Json> Store::Designs(const QString &projectId, const QString &userId) const {
    const Json *project = FindProject(projectId);
    if (!project || !CanSee(*project, userId)) {
        return std::nullopt;
    }
    Json list = Json::array();
    for (const Json &design : m_data["bundles"]) {
        if (Str(design, "project") == projectId) {
            list.push_back(DesignRecord(design));
        }
    }
    return list;
}

std::optional<Json> Store::Spots(const QString &designId, const QString &userId) const {
    // Design is called for its access check alone; Messages does the same.
    if (!Design(designId, userId)) {
        return std::nullopt;
    }
    Json list = Json::array();
    for (const Json &spot : m_data["spots"]) {
        if (Str(spot, "bundle") == designId) {
            list.push_back(spot);
        }
    }
    return list;
}

// Numbers run separately for each design, one above the highest in use: spots 1, 2 and 4 are
// followed by 5, and the first spot gets 1.
Json Store::AddSpot(const Json &spot, const QString &userId) {
    const QString designId = Str(spot, "bundle");
    int number = 0;
    for (const Json &other : m_data["spots"]) {
        if (Str(other, "bundle") == designId) {
            number = std::max(number, other.value("number", 0));
        }
    }
    const QString now = Now();
    // Just "left" and "top" are kept from the position. A missing coordinate, or a position that
    // is not an object, becomes 0.0.
    const Json position = spot.value("position", Json());
    Json stored{{"id", S(NewId())},
                {"createdAt", S(now)},
                {"updatedAt", S(now)},
                {"user", S(userId)},
                {"bundle", S(designId)},
                {"hex", spot.value("hex", Json())},
                {"number", number + 1},
                {"position", position.is_object() ? Json{{"left", position.value("left", 0.0)},
                                                         {"top", position.value("top", 0.0)}}
                                                  : Json{{"left", 0.0}, {"top", 0.0}}}};
    m_data["spots"].push_back(stored);
    return stored;
}

// Works on a copy, so the stored message keeps plain ids. Without a flag, the matching field is
// passed on as the id or ids.
Json Store::MessageRecord(const Json &message, bool withSender, bool withMentionees) const {
    Json record = message;
    if (withSender) {
        record["sender"] = UserRecord(Str(message, "sender"));
    }
    if (withMentionees) {
        Json users = Json::array();
        for (const Json &id : message.value("mentionees", Json::array())) {
            users.push_back(UserRecord(QString::fromStdString(id.get<std::string>())));
        }
        record["mentionees"] = users;
    }
    return record;
}

std::optional<Json> Store::Messages(const QString &designId, const QString &userId, bool withSender,
                                    bool withMentionees) const {
    if (!Design(designId, userId)) {
        return std::nullopt;
    }
    Json list = Json::array();
    for (const Json &message : m_data["messages"]) {
        if (Str(message, "bundle") == designId) {
            list.push_back(MessageRecord(message, withSender, withMentionees));
        }
    }
    return list;
}

// Follows the spot to its design and lets Design decide whether the user may see it. The message's
// design and project ids come from the stored design, so the caller gives no more than the spot.
std::optional<Json> Store::SendMessage(const QString &spotId, const QString &text, const QString &userId) {
    const Json *spot = Find("spots", spotId);
    const Json *design = spot ? Find("bundles", Str(*spot, "bundle")) : nullptr;
    if (!design || !Design(Str(*design, "id"), userId)) {
        return std::nullopt;
    }
    const QString now = Now();
    Json message{{"id", S(NewId())},
                 {"createdAt", S(now)},
                 {"updatedAt", S(now)},
                 {"type", "text"},
                 {"bundleSpot", S(spotId)},
                 {"bundle", (*design)["id"]},
                 {"project", (*design)["project"]},
                 {"message", S(text)},
                 {"sender", S(userId)},
                 {"mentionees", Json::array()}};
    // Adding to "messages" does not move the spot or the design, so the pointers found above
    // remain valid.
    m_data["messages"].push_back(message);
    return MessageRecord(message, true, true);
}

std::optional<Json> Store::Invite(const QString &projectId, const QStringList &emails,
                                  const QString &userId) {
    const Json *project = FindProject(projectId);
    if (!project || !CanSee(*project, userId)) {
        return std::nullopt;
    }
    const QString now = Now();
    // Adds one record per address, with its own id and token and an expiry 14 days ahead.
    // Addresses are not compared with earlier invites, so a repeated one gets a second record; an
    // empty list adds none and is answered with a count of 0.
    for (const QString &email : emails) {
        m_data["invites"].push_back(
            Json{{"id", S(NewId())},
                 {"email", S(email)},
                 {"type", "project"},
                 {"resourceType", "project"},
                 {"expiredAt", S(QDateTime::currentDateTimeUtc().addDays(14).toString(Qt::ISODateWithMs))},
                 {"sentAt", S(now)},
                 {"isSent", true},
                 {"remainingQuantity", 1},
                 {"quantity", 1},
                 {"inviter", S(userId)},
                 {"invitees", Json::array()},
                 {"project", S(projectId)},
                 {"company", project->value("company", Json())},
                 {"bundle", nullptr},
                 {"role", "User"},
                 {"token", S(NewToken().left(16))},
                 {"createdAt", S(now)},
                 {"updatedAt", S(now)}});
    }
    return Json{{"type", "project"},
                {"resourceType", "project"},
                {"project", S(projectId)},
                {"role", "User"},
                {"successEmails", S(emails.join(u';'))},
                {"successEmailsCoutn", emails.size()}};
}

std::optional<Json> Store::DeleteInvite(const QString &inviteId, const QString &userId) {
    Json &invites = m_data["invites"];
    for (auto it = invites.begin(); it != invites.end(); ++it) {
        const Json *project = FindProject(Str(*it, "project"));
        // Anyone who can see the invite's project may remove it, not just the inviter.
        if (Str(*it, "id") == inviteId && project && CanSee(*project, userId)) {
            // Copied before the erase, which destroys the element and invalidates the iterator;
            // returning at once keeps the loop from using it again.
            Json removed = *it;
            invites.erase(it);
            return removed;
        }
    }
    return std::nullopt;
}

// Gives the user's own notifications, with short records in place of the project and design ids. A
// link that finds no record leaves the field as it was stored, whereas an unknown actor becomes
// null.
Json Store::Notifications(const QString &userId) const {
    Json list = Json::array();
    for (const Json &notification : m_data["notifications"]) {
        if (Str(notification, "user") != userId) {
            continue;
        }
        Json record = notification;
        record["actor"] = UserRecord(Str(notification, "actor"));
        if (const Json *project = FindProject(Str(notification, "project"))) {
            record["project"] = Json{{"id", (*project)["id"]},
                                     {"name", (*project)["name"]},
                                     {"previewUrl", nullptr},
                                     {"flatArtboards", Json::array()}};
        }
        if (const Json *design = Find("bundles", Str(notification, "bundle"))) {
            record["bundle"] =
                Json{{"id", (*design)["id"]},
                     {"name", (*design)["name"]},
                     {"blobUrlPrefix", S(m_baseUrl + QLatin1String("/files/") + Str(*design, "id"))}};
        }
        if (const Json *message = Find("messages", Str(notification, "message"))) {
            record["message"] = *message;
        }
        list.push_back(record);
    }
    return list;
}

// Every upload adds a new design and leaves earlier ones in place. The version counts within one
// project and artboard: after versions 1 and 2 comes 3. Uploads without an artboard id compare as
// equal and so share one series.
Json Store::AddUploadedDesign(const QString &projectId, const QString &userId,
                              const QMap<QString, QString> &fields, const QString &fileName,
                              const QByteArray &fileHash, const QString &replyStatus) {
    const Json *project = FindProject(projectId);
    const QString artboardId = fields.value(QStringLiteral("artboardId"));
    int version = 0;
    for (const Json &design : m_data["bundles"]) {
        if (Str(design, "project") == projectId && Str(design, "artboardId") == artboardId) {
            version = std::max(version, design.value("version", 0));
        }
    }
    const QString now = Now();
    const QString id = NewId();
    // An empty or absent form field is stored as null instead of an empty string.
    const auto text = [&](const char *name) {
        const QString value = fields.value(QString::fromLatin1(name));
        return value.isEmpty() ? Json() : Json(S(value));
    };
    Json design{{"id", S(id)},
                {"project", S(projectId)},
                {"name", text("name")},
                {"normalizedName", S(fields.value(QStringLiteral("name")).toLower())},
                {"user", S(userId)},
                {"artboardName", text("artboardName")},
                {"artboardId", text("artboardId")},
                {"baseline", text("baseline")},
                {"type", text("type")},
                {"shareToken", S(QStringLiteral("bs-") + NewToken().left(12))},
                {"fileHash", S(QString::fromLatin1(fileHash))},
                {"fileName", S(fileName)},
                {"isDeleted", false},
                {"version", version + 1},
                {"status", "ready"},
                {"role", "owner"},
                {"storedOn", "blob"},
                {"source", text("source")},
                {"token", S(NewToken().left(16))},
                {"batchId", text("batchId")},
                {"createdAt", S(now)},
                {"updatedAt", S(now)},
                {"data", nullptr}};
    m_data["bundles"].push_back(design);
    // From here on HandleFile looks for the design's files in the archive named by this id, which
    // the caller learns from the reply.
    m_uploaded.insert(id);
    Json reply = DesignRecord(design);
    // Changes the reply alone; the stored design stays "ready".
    reply["status"] = S(replyStatus);
    // For "new", in any case of letters, the project id gives way to the whole project record. Its
    // design count already includes this upload, since the design was stored first.
    if (replyStatus.compare(QLatin1String("new"), Qt::CaseInsensitive) == 0 && project) {
        reply["project"] = ProjectRecord(*project, true);
    }
    return reply;
}

} // namespace brivan::standin
