#pragma once

#include "models/BaseModel.h"
#include "models/Json.h"
#include "models/Users.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace brivan::client {

namespace Project {

enum class Role : std::int32_t { Viewer = 0, Reviewer = 1, User = 2, PowerUser = 3, Owner = 4, Team = 5 };

struct Access {
    QString UserId; // "user"
    Project::Role Role = Project::Role::Viewer;
    QString Id;
};

struct UserAccess {
    std::optional<client::User> User;
    Project::Role Role = Project::Role::Viewer;
    QString Id;
};

} // namespace Project

struct RgbColor {
    std::optional<double> Red;
    std::optional<double> Green;
    std::optional<double> Blue;
};

struct ProjectColor {
    QString Hex;
    QString Name;
    std::optional<RgbColor> Color;
    QStringList Usages; // empty, never absent, when the reply has none
    bool IsBrandbookColor = false;
};

struct ProjectData {
    std::vector<ProjectColor> Colors;
    JsonValue Fonts;
};

struct ProjectInfo : BaseTimestampModel {
    QString Id;
    QString Name;
    QString Type;      // platform code
    QString Baseline;  // baseline scale code
    QString UserId;    // "user": the owner
    QString CompanyId; // "company": empty for a personal project
    QStringList Users;
    std::int32_t BundlesCount = 0;
    QString ShareToken;
    QDateTime BundlesUpdatedAt;
    std::optional<ProjectData> Data;
    std::vector<Project::Access> Accesses;
};

struct Invite : BaseTimestampModel {
    QString Id;
    QString Email;
    QString Type;
    QString ResourceType;
    QDateTime ExpiredAt;
    std::optional<QDateTime> SentAt;
    bool IsSent = false;
    std::int64_t RemainingQuantity = 0;
    std::int64_t Quantity = 0;
    QString InviterId; // "inviter"
    QStringList Invitees;
    QString ProjectId; // "project"
    QString CompanyId; // "company"
    QString BundleId;  // "bundle"
    QString Role;
    QString Token;
};

namespace Project {

// Who has access to a project and who is invited.
struct Invitees {
    std::vector<UserAccess> Accesses;
    std::vector<client::Invite> Invites;
};

// The answer to an invitation request.
struct Invite {
    QString Type;
    QString ResourceType;
    QString ProjectId; // "project"
    QString Role;
    QString SuccessEmails;
    std::int32_t SuccessEmailsCoutn = 0; // "successEmailsCoutn", spelled so on the wire
};

} // namespace Project

// The request to create a project.
struct ProjectCreateModel {
    QString Name;
    QString Type;
    QString Baseline;
    QString CompanyId; // "company"
};

} // namespace brivan::client
