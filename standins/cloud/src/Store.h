#pragma once

#include "HttpMessage.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <chrono>
#include <optional>

namespace brivan::standin {

struct TokenSettings {
    QString ClientId;
    QString ClientSecret;
    std::chrono::seconds AccessLifetime{3600};
};

// The service's data as the stand-in keeps it: the demo records, what clients added, and the
// tokens it gave out. Records are held in the service's own JSON form.
class Store {
public:
    Store(Json demo, TokenSettings tokens);

    // Every address the service gives out (file prefixes, package links) starts with this.
    void SetBaseUrl(const QString &baseUrl) { m_baseUrl = baseUrl; }
    const QString &BaseUrl() const { return m_baseUrl; }
    const TokenSettings &Tokens() const { return m_tokens; }

    // ---- sign-in
    struct Login {
        QString Email;
        QString Password;
    };
    Login DemoLogin() const;
    std::optional<QString> CheckPassword(const QString &email, const QString &password) const;
    Json IssueToken(const QString &userId);
    std::optional<QString> UserOfAccessToken(const QByteArray &authorization) const;
    std::optional<QString> UseRefreshToken(const QString &refreshToken);
    void ExpireAccessTokens();
    Json IssueSsoToken(const QString &userId);
    // Gives the user of a single-sign-on token once.
    std::optional<QString> UseSsoToken(const QString &token);

    // ---- records, as the web API answers them
    Json Account(const QString &userId) const;
    Json UserRecord(const QString &userId) const; // a user as others see it
    std::optional<Json> Project(const QString &projectId, const QString &userId, bool withData = true) const;
    Json Projects(const QString &userId, int skip, int limit, bool withData) const;
    std::optional<Json> ProjectUsers(const QString &projectId, const QString &userId) const;
    std::optional<Json> Invitees(const QString &projectId, const QString &userId) const;
    Json CreateProject(const Json &model, const QString &userId);
    std::optional<Json> Design(const QString &designId, const QString &userId) const;
    std::optional<Json> Designs(const QString &projectId, const QString &userId) const;
    std::optional<Json> Spots(const QString &designId, const QString &userId) const;
    Json AddSpot(const Json &spot, const QString &userId);
    std::optional<Json> Messages(const QString &designId, const QString &userId, bool withSender,
                                 bool withMentionees) const;
    std::optional<Json> SendMessage(const QString &spotId, const QString &text, const QString &userId);
    std::optional<Json> Invite(const QString &projectId, const QStringList &emails, const QString &userId);
    std::optional<Json> DeleteInvite(const QString &inviteId, const QString &userId);
    Json Notifications(const QString &userId) const;

    // A new design of an uploaded archive; the reply shows it with the given status text.
    Json AddUploadedDesign(const QString &projectId, const QString &userId,
                           const QMap<QString, QString> &fields, const QString &fileName,
                           const QByteArray &fileHash, const QString &replyStatus);
    // Whether the design came from an upload (its archive is kept under its identifier).
    bool IsUploaded(const QString &designId) const;
    bool DesignExists(const QString &designId) const;

    bool CanSee(const Json &project, const QString &userId) const;
    const Json *FindProject(const QString &projectId) const;

private:
    const Json *Find(const char *collection, const QString &id) const;
    Json DesignRecord(const Json &design) const;
    Json ProjectRecord(const Json &project, bool withData) const;
    Json MessageRecord(const Json &message, bool withSender, bool withMentionees) const;
    QString NewId();
    static QString Now();
    static QString NewToken();

    Json m_data;
    TokenSettings m_tokens;
    QString m_baseUrl;
    int m_nextId = 1;
    struct Issued {
        QString UserId;
        QDateTime ExpiresAt;
    };
    QHash<QString, Issued> m_accessTokens;
    QHash<QString, QString> m_refreshTokens;
    QHash<QString, Issued> m_ssoTokens;
    QSet<QString> m_uploaded;
};

} // namespace brivan::standin
