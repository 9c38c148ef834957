#pragma once

#include "models/Json.h"

#include <QString>

#include <optional>
#include <vector>

namespace brivan::client {

struct UserProfile {
    QString Picture;
    QString Website;
    QString Location;
    QString Gender;
    QString Name; // the display name
};

// Declared beside UserProfile; no record refers to it.
struct Profile {
    QString Name;
    QString Gender;
    QString Location;
    QString Website;
    QString Picture;
};

struct User {
    QString Id;
    QString Email;
    QString Nickname;
    QString Role; // the user's role as the service names it
    QString Picture;
    QString Gravatar;
    std::optional<UserProfile> Profile;

    // False for no picture, a relative path ("/..."), or the service's default picture; the read
    // then also empties Picture, so every later read answers false as well.
    bool HasPicture();
};

namespace Companies {

enum class Role : std::int32_t { Guest = 0, User = 1, Admin = 2, Owner = 3 };

} // namespace Companies

struct Company {
    bool IsActive = false;
    QString Name;
    QString Id;
    JsonValue Settings;
};

namespace Accounts {

// A company membership of the signed-in account.
struct Access {
    QString Id;
    Companies::Role Role = Companies::Role::Guest;
    std::optional<client::Company> Company;
};

} // namespace Accounts

struct Account : User {
    std::vector<Accounts::Access> Accesses;
    bool IsSamlEnabled = false; // "samlProfile"
};

} // namespace brivan::client
