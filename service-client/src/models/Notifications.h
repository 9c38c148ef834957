#pragma once

#include "models/Users.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace brivan::client {

namespace Notifications {

struct NotificationProject {
    QString Id;
    QString Name;
    QString PreviewUrl;
    QStringList FlatArtboards;
};

struct NotificationBundle {
    QString Id;
    QString Name;
    QString BlobUrlPrefix; // plain text here
};

struct NotificationMessage {
    QString Id;
    QDateTime CreatedAt;
    QDateTime updatedAt; // named in lower case on the record itself
    QString Type;
    QString BundleSpot;
    QString Bundle;
    QString Project;
    QString Message;
    QString Sender; // an identifier here
    QStringList Mentionees;
};

} // namespace Notifications

struct Notification {
    QString Id;
    QDateTime CreatedAt;
    QString Type;
    QString Action;
    std::optional<client::User> Actor;
    QString User;
    std::optional<Notifications::NotificationProject> Project;
    std::optional<Notifications::NotificationBundle> Bundle;
    QString Spot;
    std::optional<Notifications::NotificationMessage> Message;
    QDateTime ReadAt;
    bool IsSent = false;
};

} // namespace brivan::client
