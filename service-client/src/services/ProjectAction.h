#pragma once

#include <cstdint>

namespace brivan::client::Project {

// What an account may be allowed to do with a project.
enum class Action : std::int32_t {
    Read = 0,
    Create = 1,
    Edit = 2,
    Leave = 3,
    Delete = 4,
    Archive = 5,
    Activate = 6,
    TransferInitiate = 7,
    TransferReject = 8,
    TransferRead = 9,
    SettingsEmail = 10,
    SettingsSlack = 11,
    SettingsWebhook = 12,
    SettingsJira = 13,
    ManageUsers = 14,
};

} // namespace brivan::client::Project
