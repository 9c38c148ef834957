#include "ApiRoutes.h"

#include "Multipart.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace brivan::standin {

namespace {

QString Str(const Json &json, const char *key) {
    const auto found = json.find(key);
    return found != json.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                     : QString();
}

bool IsText(const Json &json, const char *key) {
    return json.contains(key) && json[key].is_string();
}

Response NotFound(const char *what) {
    return Response::Error(404, "not_found", QStringLiteral("%1 not found").arg(QLatin1String(what)));
}

Response BadRequest(const QString &message) {
    return Response::Error(400, "bad_request", message);
}

// The password grant is written in camel case, the refresh grant in snake case; each must carry
// the configured client and nothing of the other's form.
Response Token(Store &store, const Request &request) {
    const std::optional<Json> body = request.JsonBody();
    if (!body) {
        return BadRequest(QStringLiteral("The body is not a JSON object"));
    }
    const TokenSettings &client = store.Tokens();
    if (Str(*body, "grantType") == QLatin1String("password")) {
        for (const char *key : {"username", "password", "clientId", "clientSecret"}) {
            if (!IsText(*body, key)) {
                return BadRequest(QStringLiteral("\"%1\" is missing").arg(QLatin1String(key)));
            }
        }
        if (Str(*body, "clientId") != client.ClientId || Str(*body, "clientSecret") != client.ClientSecret) {
            return Response::Error(400, "invalid_client", QStringLiteral("Unknown client"));
        }
        const auto user = store.CheckPassword(Str(*body, "username"), Str(*body, "password"));
        if (!user) {
            return Response::Error(400, "invalid_grant", QStringLiteral("Wrong e-mail or password"));
        }
        return Response::Data(store.IssueToken(*user));
    }
    if (Str(*body, "grant_type") == QLatin1String("refresh_token")) {
        for (const char *key : {"refresh_token", "client_id", "client_secret"}) {
            if (!body->contains(key)) {
                return BadRequest(QStringLiteral("\"%1\" is missing").arg(QLatin1String(key)));
            }
        }
        if (Str(*body, "client_id") != client.ClientId ||
            Str(*body, "client_secret") != client.ClientSecret) {
            return Response::Error(400, "invalid_client", QStringLiteral("Unknown client"));
        }
        const auto user = store.UseRefreshToken(Str(*body, "refresh_token"));
        if (!user) {
            return Response::Error(400, "invalid_grant", QStringLiteral("The refresh token is not valid"));
        }
        return Response::Data(store.IssueToken(*user));
    }
    return Response::Error(400, "unsupported_grant_type", QStringLiteral("Unsupported grant type"));
}

Response Upload(Store &store, const Faults &faults, const QString &uploadsFolder, const Request &request,
                const QString &user) {
    const auto parts = ParseFormData(request.Header("Content-Type"), request.Body);
    if (!parts) {
        return BadRequest(QStringLiteral("The body is not multipart form data"));
    }
    const FormPart *file = nullptr;
    QMap<QString, QString> fields;
    for (const FormPart &part : *parts) {
        if (part.Name == QLatin1String("file") && part.FileName) {
            file = &part;
        } else if (!part.FileName) {
            fields.insert(part.Name, QString::fromUtf8(part.Content));
        }
    }
    if (!file || file->Content.isEmpty()) {
        return BadRequest(QStringLiteral("The archive part \"file\" is missing"));
    }
    const QString projectId = fields.value(QStringLiteral("project"));
    const Json *project = store.FindProject(projectId);
    if (!project || !store.CanSee(*project, user)) {
        return NotFound("Project");
    }
    if (fields.value(QStringLiteral("name")).isEmpty()) {
        return BadRequest(QStringLiteral("The bundle has no name"));
    }
    const QByteArray hash = QCryptographicHash::hash(file->Content, QCryptographicHash::Sha1).toHex();
    const Json design =
        store.AddUploadedDesign(projectId, user, fields, *file->FileName, hash, faults.UploadStatus);
    QSaveFile archive(QDir(uploadsFolder).filePath(Str(design, "id") + QLatin1String(".zip")));
    if (!archive.open(QIODevice::WriteOnly) || archive.write(file->Content) != file->Content.size() ||
        !archive.commit()) {
        return Response::Error(500, "storage_failed", QStringLiteral("The archive could not be stored"));
    }
    return Response::Data(design);
}

int QueryNumber(const Request &request, const char *name, int fallback) {
    bool ok = false;
    const int value = request.Query.value(QString::fromLatin1(name)).toInt(&ok);
    return ok ? value : fallback;
}

Response Found(const std::optional<Json> &data, const char *what) {
    return data ? Response::Data(*data) : NotFound(what);
}

} // namespace

Response HandleApi(Store &store, const Faults &faults, const QString &uploadsFolder, const Request &request) {
    const QStringList &path = request.Segments; // "api", ...
    const QByteArray &method = request.Method;
    if (path.size() == 3 && path[1] == QLatin1String("oauth") && path[2] == QLatin1String("token")) {
        return method == "POST" ? Token(store, request)
                                : Response::Error(405, "method_not_allowed", QStringLiteral("Use POST"));
    }
    if (path.size() < 3 || path[1] != QLatin1String("v1")) {
        return NotFound("Route");
    }
    const auto user = store.UserOfAccessToken(request.Header("Authorization"));
    if (!user) {
        return Response::Error(401, "unauthorized", QStringLiteral("Authentication required"));
    }
    const QString &resource = path[2];
    const QString id = path.size() > 3 ? path[3] : QString();
    const QString sub = path.size() > 4 ? path[4] : QString();
    if (path.size() > 5) {
        return NotFound("Route");
    }
    const std::optional<Json> body = request.JsonBody();

    if (resource == QLatin1String("account") && path.size() == 3 && method == "GET") {
        return Response::Data(store.Account(*user));
    }
    if (resource == QLatin1String("auths") && path.size() == 3 && method == "POST") {
        return Response::Data(store.IssueSsoToken(*user));
    }
    if (resource == QLatin1String("notifications") && path.size() == 3 && method == "GET") {
        return Response::Data(store.Notifications(*user));
    }
    if (resource == QLatin1String("projects")) {
        if (path.size() == 3 && method == "GET") {
            const bool withData =
                !request.Query.value(QStringLiteral("select")).split(u' ').contains(QLatin1String("-data"));
            return Response::Data(store.Projects(*user, QueryNumber(request, "skip", 0),
                                                 QueryNumber(request, "limit", 100), withData));
        }
        if (path.size() == 3 && method == "POST") {
            if (!body || !IsText(*body, "name") || Str(*body, "name").trimmed().isEmpty()) {
                return BadRequest(QStringLiteral("A project needs a name"));
            }
            static const QMap<QString, QStringList> baselines{
                {QStringLiteral("ios"),
                 {QStringLiteral("@1x"), QStringLiteral("@2x"), QStringLiteral("@3x")}},
                {QStringLiteral("android"),
                 {QStringLiteral("ldpi"), QStringLiteral("mdpi"), QStringLiteral("tvdpi"),
                  QStringLiteral("hdpi"), QStringLiteral("xhdpi"), QStringLiteral("xxhdpi"),
                  QStringLiteral("xxxhdpi")}},
                {QStringLiteral("web"), {QStringLiteral("1x"), QStringLiteral("2x"), QStringLiteral("3x")}}};
            if (!baselines.value(Str(*body, "type")).contains(Str(*body, "baseline"))) {
                return BadRequest(QStringLiteral("Unknown platform or baseline"));
            }
            if (!body->contains("company")) {
                return BadRequest(QStringLiteral("\"company\" is missing"));
            }
            return Response::Data(store.CreateProject(*body, *user));
        }
        if (path.size() == 4 && method == "GET") {
            return Found(store.Project(id, *user), "Project");
        }
        if (path.size() == 5 && sub == QLatin1String("users") && method == "GET") {
            return Found(store.ProjectUsers(id, *user), "Project");
        }
        if (path.size() == 5 && sub == QLatin1String("invitees") && method == "GET") {
            return Found(store.Invitees(id, *user), "Project");
        }
    }
    if (resource == QLatin1String("bundles")) {
        if (path.size() == 3 && method == "GET") {
            if (request.Query.value(QStringLiteral("limit")) != QLatin1String("*")) {
                return BadRequest(QStringLiteral("Designs are listed whole (limit=*)"));
            }
            return Found(store.Designs(request.Query.value(QStringLiteral("project")), *user), "Project");
        }
        if (path.size() == 4 && id == QLatin1String("upload") && method == "POST") {
            return Upload(store, faults, uploadsFolder, request, *user);
        }
        if (path.size() == 4 && method == "GET") {
            return Found(store.Design(id, *user), "Design");
        }
    }
    if (resource == QLatin1String("spots") && path.size() == 3) {
        if (method == "GET") {
            return Found(store.Spots(request.Query.value(QStringLiteral("bundle")), *user), "Design");
        }
        if (method == "POST") {
            if (!body || !store.Design(Str(*body, "bundle"), *user)) {
                return NotFound("Design");
            }
            return Response::Data(store.AddSpot(*body, *user));
        }
    }
    if (resource == QLatin1String("messages") && path.size() == 3) {
        if (method == "GET") {
            const QStringList populate = request.Query.value(QStringLiteral("populate")).split(u' ');
            return Found(store.Messages(request.Query.value(QStringLiteral("bundle")), *user,
                                        populate.contains(QLatin1String("sender")),
                                        populate.contains(QLatin1String("mentionees"))),
                         "Design");
        }
        if (method == "POST") {
            if (!body || !IsText(*body, "bundleSpot") || !IsText(*body, "message")) {
                return BadRequest(QStringLiteral("A message needs \"bundleSpot\" and \"message\""));
            }
            return Found(store.SendMessage(Str(*body, "bundleSpot"), Str(*body, "message"), *user), "Spot");
        }
    }
    if (resource == QLatin1String("invites")) {
        if (path.size() == 4 && id == QLatin1String("project") && method == "POST") {
            if (!body || !IsText(*body, "projectId") || !IsText(*body, "email")) {
                return BadRequest(QStringLiteral("An invitation needs \"projectId\" and \"email\""));
            }
            const QStringList emails = Str(*body, "email").split(u';');
            for (const QString &email : emails) {
                if (!email.contains(u'@') || email != email.trimmed()) {
                    return BadRequest(QStringLiteral("\"%1\" is not an e-mail address").arg(email));
                }
            }
            return Found(store.Invite(Str(*body, "projectId"), emails, *user), "Project");
        }
        if (path.size() == 4 && method == "DELETE") {
            return Found(store.DeleteInvite(id, *user), "Invitation");
        }
    }
    return NotFound("Route");
}

} // namespace brivan::standin
