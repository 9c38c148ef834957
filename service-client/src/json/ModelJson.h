#pragma once

#include "models/BundleRequest.h"
#include "models/Designs.h"
#include "models/Notifications.h"
#include "models/Projects.h"
#include "models/Responses.h"
#include "models/Spots.h"
#include "models/Tokens.h"
#include "models/Users.h"
#include "models/Versions.h"
#include "json/JsonMapping.h"

// The property lists of the web API's records, in declaration order. Computed members (HasPicture,
// Status, PreviewUrl, DocumentUrl) do not travel.
namespace brivan::client::json {

template <> struct EnumNames<Companies::Role> {
    static constexpr std::array<std::string_view, 4> List{"Guest", "User", "Admin", "Owner"};
};

template <> struct EnumNames<Project::Role> {
    static constexpr std::array<std::string_view, 6> List{"Viewer",    "Reviewer", "User",
                                                          "PowerUser", "Owner",    "Team"};
};

template <> struct Fields<BaseResponse> {
    static constexpr auto List =
        std::tuple{F("Code", &BaseResponse::Code), F("Status", &BaseResponse::Status)};
};

template <typename T> struct Fields<DataResponse<T>> {
    static constexpr auto List =
        std::tuple_cat(std::tuple{F("Data", &DataResponse<T>::Data)}, Fields<BaseResponse>::List);
};

template <> struct Fields<ErrorResponse> {
    static constexpr auto List =
        std::tuple_cat(std::tuple{F("Message", &ErrorResponse::Message), F("Error", &ErrorResponse::Error)},
                       Fields<BaseResponse>::List);
};

template <> struct Fields<BaseTimestampModel> {
    static constexpr auto List = std::tuple{F("CreatedAt", &BaseTimestampModel::CreatedAt),
                                            F("UpdatedAt", &BaseTimestampModel::UpdatedAt)};
};

template <> struct Fields<BaseModel> {
    static constexpr auto List = std::tuple{F("Id", &BaseModel::Id), F("CreatedAt", &BaseModel::CreatedAt),
                                            F("UpdatedAt", &BaseModel::UpdatedAt)};
};

template <> struct Fields<UserProfile> {
    static constexpr auto List =
        std::tuple{F("Picture", &UserProfile::Picture), F("Website", &UserProfile::Website),
                   F("Location", &UserProfile::Location), F("Gender", &UserProfile::Gender),
                   F("Name", &UserProfile::Name)};
};

template <> struct Fields<Profile> {
    static constexpr auto List = std::tuple{F("Name", &Profile::Name), F("Gender", &Profile::Gender),
                                            F("Location", &Profile::Location),
                                            F("Website", &Profile::Website), F("Picture", &Profile::Picture)};
};

template <> struct Fields<User> {
    static constexpr auto List =
        std::tuple{F("Id", &User::Id),          F("Email", &User::Email),     F("Nickname", &User::Nickname),
                   F("Role", &User::Role),      F("Picture", &User::Picture), F("Gravatar", &User::Gravatar),
                   F("Profile", &User::Profile)};
};

template <> struct Fields<Company> {
    static constexpr auto List = std::tuple{F("IsActive", &Company::IsActive), F("Name", &Company::Name),
                                            F("Id", &Company::Id), F("Settings", &Company::Settings)};
};

template <> struct Fields<Accounts::Access> {
    static constexpr auto List =
        std::tuple{F("Id", &Accounts::Access::Id), F("Role", &Accounts::Access::Role),
                   F("Company", &Accounts::Access::Company)};
};

template <> struct Fields<Account> {
    static constexpr auto List =
        std::tuple_cat(std::tuple{F("Accesses", &Account::Accesses),
                                  F("IsSamlEnabled", &Account::IsSamlEnabled, "samlProfile")},
                       Fields<User>::List);
};

template <> struct Fields<Project::Access> {
    static constexpr auto List = std::tuple{F("UserId", &Project::Access::UserId, "user"),
                                            F("Role", &Project::Access::Role), F("Id", &Project::Access::Id)};
};

template <> struct Fields<Project::UserAccess> {
    static constexpr auto List =
        std::tuple{F("User", &Project::UserAccess::User), F("Role", &Project::UserAccess::Role),
                   F("Id", &Project::UserAccess::Id)};
};

template <> struct Fields<RgbColor> {
    static constexpr auto List =
        std::tuple{F("Red", &RgbColor::Red), F("Green", &RgbColor::Green), F("Blue", &RgbColor::Blue)};
};

template <> struct Fields<ProjectColor> {
    static constexpr auto List = std::tuple{
        F("Hex", &ProjectColor::Hex), F("Name", &ProjectColor::Name), F("Color", &ProjectColor::Color),
        F("Usages", &ProjectColor::Usages), F("IsBrandbookColor", &ProjectColor::IsBrandbookColor)};
};

template <> struct Fields<ProjectData> {
    static constexpr auto List =
        std::tuple{F("Colors", &ProjectData::Colors), F("Fonts", &ProjectData::Fonts)};
};

template <> struct Fields<ProjectInfo> {
    static constexpr auto List = std::tuple_cat(
        std::tuple{F("Id", &ProjectInfo::Id), F("Name", &ProjectInfo::Name), F("Type", &ProjectInfo::Type),
                   F("Baseline", &ProjectInfo::Baseline), F("UserId", &ProjectInfo::UserId, "user"),
                   F("CompanyId", &ProjectInfo::CompanyId, "company"), F("Users", &ProjectInfo::Users),
                   F("BundlesCount", &ProjectInfo::BundlesCount), F("ShareToken", &ProjectInfo::ShareToken),
                   F("BundlesUpdatedAt", &ProjectInfo::BundlesUpdatedAt), F("Data", &ProjectInfo::Data),
                   F("Accesses", &ProjectInfo::Accesses)},
        Fields<BaseTimestampModel>::List);
};

template <> struct Fields<Invite> {
    static constexpr auto List = std::tuple_cat(
        std::tuple{F("Id", &Invite::Id), F("Email", &Invite::Email), F("Type", &Invite::Type),
                   F("ResourceType", &Invite::ResourceType), F("ExpiredAt", &Invite::ExpiredAt),
                   F("SentAt", &Invite::SentAt), F("IsSent", &Invite::IsSent),
                   F("RemainingQuantity", &Invite::RemainingQuantity), F("Quantity", &Invite::Quantity),
                   F("InviterId", &Invite::InviterId, "inviter"), F("Invitees", &Invite::Invitees),
                   F("ProjectId", &Invite::ProjectId, "project"),
                   F("CompanyId", &Invite::CompanyId, "company"), F("BundleId", &Invite::BundleId, "bundle"),
                   F("Role", &Invite::Role), F("Token", &Invite::Token)},
        Fields<BaseTimestampModel>::List);
};

template <> struct Fields<Project::Invitees> {
    static constexpr auto List =
        std::tuple{F("Accesses", &Project::Invitees::Accesses), F("Invites", &Project::Invitees::Invites)};
};

template <> struct Fields<Project::Invite> {
    static constexpr auto List = std::tuple{F("Type", &Project::Invite::Type),
                                            F("ResourceType", &Project::Invite::ResourceType),
                                            F("ProjectId", &Project::Invite::ProjectId, "project"),
                                            F("Role", &Project::Invite::Role),
                                            F("SuccessEmails", &Project::Invite::SuccessEmails),
                                            F("SuccessEmailsCoutn", &Project::Invite::SuccessEmailsCoutn)};
};

template <> struct Fields<ProjectCreateModel> {
    static constexpr auto List =
        std::tuple{F("Name", &ProjectCreateModel::Name), F("Type", &ProjectCreateModel::Type),
                   F("Baseline", &ProjectCreateModel::Baseline),
                   F("CompanyId", &ProjectCreateModel::CompanyId, "company")};
};

template <> struct Fields<Photoshop::Shapes::Position> {
    static constexpr auto List = std::tuple{F("Left", &Photoshop::Shapes::Position::Left),
                                            F("Top", &Photoshop::Shapes::Position::Top)};
};

template <> struct Fields<Photoshop::Bounds> {
    static constexpr auto List =
        std::tuple{F("Top", &Photoshop::Bounds::Top), F("Left", &Photoshop::Bounds::Left),
                   F("Bottom", &Photoshop::Bounds::Bottom), F("Right", &Photoshop::Bounds::Right)};
};

template <> struct Fields<Photoshop::Layer> {
    static constexpr auto List =
        std::tuple{F("Id", &Photoshop::Layer::Id),           F("Index", &Photoshop::Layer::Index),
                   F("Type", &Photoshop::Layer::Type),       F("Name", &Photoshop::Layer::Name),
                   F("Bounds", &Photoshop::Layer::Bounds),   F("Visible", &Photoshop::Layer::Visible),
                   F("Clipped", &Photoshop::Layer::Clipped), F("Layers", &Photoshop::Layer::Layers)};
};

template <> struct Fields<Design::DesignData> {
    static constexpr auto List =
        std::tuple{F("Baseline", &Design::DesignData::Baseline), F("Layers", &Design::DesignData::Layers),
                   F("Bounds", &Design::DesignData::Bounds)};
};

template <> struct Fields<DesignInfoPreview> {
    static constexpr auto List = std::tuple{F("StatusValue", &DesignInfoPreview::StatusValue, "status")};
};

template <> struct Fields<DesignInfoBase> {
    static constexpr auto List =
        std::tuple_cat(std::tuple{F("NormalizedName", &DesignInfoBase::NormalizedName),
                                  F("UserId", &DesignInfoBase::UserId, "user"),
                                  F("ArtboardName", &DesignInfoBase::ArtboardName),
                                  F("ArtboardId", &DesignInfoBase::ArtboardId),
                                  F("Baseline", &DesignInfoBase::Baseline),
                                  F("Type", &DesignInfoBase::Type),
                                  F("Name", &DesignInfoBase::Name),
                                  F("ShareToken", &DesignInfoBase::ShareToken),
                                  F("FileHash", &DesignInfoBase::FileHash),
                                  F("FileName", &DesignInfoBase::FileName),
                                  F("IsDeleted", &DesignInfoBase::IsDeleted),
                                  F("Version", &DesignInfoBase::Version),
                                  F("ProjectUsers", &DesignInfoBase::ProjectUsers),
                                  F("Users", &DesignInfoBase::Users),
                                  F("UpdatedAt", &DesignInfoBase::UpdatedAt),
                                  F("CreatedAt", &DesignInfoBase::CreatedAt),
                                  F("Role", &DesignInfoBase::Role),
                                  F("StoredOn", &DesignInfoBase::StoredOn),
                                  F("Source", &DesignInfoBase::Source),
                                  F("Token", &DesignInfoBase::Token),
                                  F("BlobUrlPrefix", &DesignInfoBase::BlobUrlPrefix),
                                  F("Id", &DesignInfoBase::Id),
                                  F("Data", &DesignInfoBase::Data)},
                       Fields<DesignInfoPreview>::List);
};

template <> struct Fields<DesignInfo> {
    static constexpr auto List = std::tuple_cat(std::tuple{F("ProjectId", &DesignInfo::ProjectId, "project")},
                                                Fields<DesignInfoBase>::List);
};

template <> struct Fields<DesignInfoForNewStatus> {
    static constexpr auto List = std::tuple_cat(
        std::tuple{F("Project", &DesignInfoForNewStatus::Project, "project")}, Fields<DesignInfoBase>::List);
};

template <> struct Fields<Spot> {
    static constexpr auto List = std::tuple{
        F("Id", &Spot::Id),         F("CreatedAt", &Spot::CreatedAt), F("UpdatedAt", &Spot::UpdatedAt),
        F("User", &Spot::User),     F("Bundle", &Spot::Bundle),       F("Hex", &Spot::Hex),
        F("Number", &Spot::Number), F("Position", &Spot::Position)};
};

template <> struct Fields<Message> {
    static constexpr auto List =
        std::tuple_cat(std::tuple{F("Type", &Message::Type), F("BundleSpot", &Message::BundleSpot),
                                  F("Bundle", &Message::Bundle), F("Project", &Message::Project),
                                  F("Text", &Message::Text, "message"), F("Sender", &Message::Sender),
                                  F("Mentionees", &Message::Mentionees)},
                       Fields<BaseModel>::List);
};

template <> struct Fields<Notifications::NotificationProject> {
    using R = Notifications::NotificationProject;
    static constexpr auto List =
        std::tuple{F("Id", &R::Id), F("Name", &R::Name), F("PreviewUrl", &R::PreviewUrl),
                   F("FlatArtboards", &R::FlatArtboards)};
};

template <> struct Fields<Notifications::NotificationBundle> {
    using R = Notifications::NotificationBundle;
    static constexpr auto List =
        std::tuple{F("Id", &R::Id), F("Name", &R::Name), F("BlobUrlPrefix", &R::BlobUrlPrefix)};
};

template <> struct Fields<Notifications::NotificationMessage> {
    using R = Notifications::NotificationMessage;
    static constexpr auto List = std::tuple{F("Id", &R::Id),
                                            F("CreatedAt", &R::CreatedAt),
                                            F("updatedAt", &R::updatedAt),
                                            F("Type", &R::Type),
                                            F("BundleSpot", &R::BundleSpot),
                                            F("Bundle", &R::Bundle),
                                            F("Project", &R::Project),
                                            F("Message", &R::Message),
                                            F("Sender", &R::Sender),
                                            F("Mentionees", &R::Mentionees)};
};

template <> struct Fields<Notification> {
    static constexpr auto List =
        std::tuple{F("Id", &Notification::Id),           F("CreatedAt", &Notification::CreatedAt),
                   F("Type", &Notification::Type),       F("Action", &Notification::Action),
                   F("Actor", &Notification::Actor),     F("User", &Notification::User),
                   F("Project", &Notification::Project), F("Bundle", &Notification::Bundle),
                   F("Spot", &Notification::Spot),       F("Message", &Notification::Message),
                   F("ReadAt", &Notification::ReadAt),   F("IsSent", &Notification::IsSent)};
};

template <> struct Fields<UserToken> {
    static constexpr auto List =
        std::tuple{F("AccessToken", &UserToken::AccessToken), F("ExpiresIn", &UserToken::ExpiresIn),
                   F("ExpiredAt", &UserToken::ExpiredAt), F("RefreshToken", &UserToken::RefreshToken),
                   F("TokenType", &UserToken::TokenType)};
};

template <> struct Fields<AuthToken> {
    static constexpr auto List =
        std::tuple_cat(std::tuple{F("Token", &AuthToken::Token), F("UserId", &AuthToken::UserId, "user"),
                                  F("ExipredAt", &AuthToken::ExipredAt)},
                       Fields<BaseTimestampModel>::List);
};

template <> struct Fields<Requests::BaseAuth> {
    using R = Requests::BaseAuth;
    static constexpr auto List = std::tuple{F("GrantType", &R::GrantType), F("ClientId", &R::ClientId),
                                            F("ClientSecret", &R::ClientSecret)};
};

template <> struct Fields<Requests::Credentials> {
    using R = Requests::Credentials;
    static constexpr auto List =
        std::tuple_cat(std::tuple{F("Username", &R::Username), F("Password", &R::Password)},
                       Fields<Requests::BaseAuth>::List);
};

template <> struct Fields<Requests::RefreshTokenAuth> {
    using R = Requests::RefreshTokenAuth;
    static constexpr auto List =
        std::tuple_cat(std::tuple{F("RefreshToken", &R::RefreshToken)}, Fields<Requests::BaseAuth>::List);
};

template <> struct Fields<BundleRequest> {
    using R = BundleRequest;
    static constexpr auto List = std::tuple{F("Name", &R::Name),
                                            F("Type", &R::Type),
                                            F("Baseline", &R::Baseline),
                                            F("ProjectId", &R::ProjectId, "project"),
                                            F("ArtboardId", &R::ArtboardId),
                                            F("ArtboardName", &R::ArtboardName),
                                            F("Source", &R::Source),
                                            F("BatchId", &R::BatchId)};
};

template <> struct Fields<PluginVersion> {
    using R = PluginVersion;
    static constexpr auto List =
        std::tuple{F("Version", &R::Version), F("Type", &R::Type), F("Id", &R::Id), F("Notes", &R::Notes)};
};

template <> struct Fields<ApiHealthStatus> {
    using R = ApiHealthStatus;
    static constexpr auto List = std::tuple{F("Date", &R::Date), F("NodeVersion", &R::NodeVersion),
                                            F("PackageHash", &R::PackageHash), F("GitRev", &R::GitRev)};
};

} // namespace brivan::client::json
