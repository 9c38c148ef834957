/*
 * Checks which actions ProjectService allows an account on a project, the links it builds, and how
 * it and InviteService turn API replies into results. The API is a gmock object, so each test
 * scripts the replies and no server is needed. The permission cases are a table: small builders
 * make an account and a project, Allowed asks about each action in turn, and the answer is
 * compared with an expected list. The remaining tests run the asynchronous calls to their end with
 * WaitFor.
 */
#include "support/MockApiConnector.h"

#include "NamedCase.h"
#include "TestWait.h"
#include "services/InviteService.h"
#include "services/ProjectService.h"

#include <gtest/gtest.h>

namespace brivan::client::test {
namespace {

using brivan::test::WaitFor;
using Project::Action;
using ::testing::_;
using ::testing::Eq;
using ::testing::NiceMock;
using ::testing::Return;

// Allowed walks this array, so its order is the order of the lists it returns, and the expected
// lists below must follow it. An action missing here would go unasked, and no permission case
// would notice it.
constexpr Action AllActions[] = {Action::Read,
                                 Action::Create,
                                 Action::Edit,
                                 Action::Leave,
                                 Action::Delete,
                                 Action::Archive,
                                 Action::Activate,
                                 Action::TransferInitiate,
                                 Action::TransferReject,
                                 Action::TransferRead,
                                 Action::SettingsEmail,
                                 Action::SettingsSlack,
                                 Action::SettingsWebhook,
                                 Action::SettingsJira,
                                 Action::ManageUsers};

Account MakeAccount(const QString &id, std::vector<Accounts::Access> memberships = {}) {
    Account account;
    account.Id = id;
    account.Accesses = std::move(memberships);
    return account;
}

// A null companyId leaves the membership without a company, while an empty but non-null one gives
// a company whose identifier is empty. The cases below rely on that difference: QString() stands
// for a membership with no company and QString("") for one that could match a project with an
// empty company.
Accounts::Access Membership(const QString &companyId, Companies::Role role) {
    Accounts::Access access;
    access.Role = role;
    if (!companyId.isNull()) {
        access.Company = Company{};
        access.Company->Id = companyId;
    }
    return access;
}

// The accesses keep the order in which they are given, which matters because the first one that
// matches the user decides. Passing {} as company gives a null identifier, the mark of a project
// outside any company.
ProjectInfo MakeProject(const QString &owner, const QString &company,
                        std::vector<std::pair<QString, Project::Role>> accesses = {}) {
    ProjectInfo project;
    project.UserId = owner;
    project.CompanyId = company;
    for (const auto &[user, role] : accesses) {
        project.Accesses.push_back(Project::Access{user, role, {}});
    }
    return project;
}

// The account may be null, which stands for nobody being signed in; the service is then still
// asked about each action.
std::vector<Action> Allowed(const ProjectService &service, const Account *account,
                            const ProjectInfo &project) {
    std::vector<Action> allowed;
    for (Action action : AllActions) {
        if (service.IsAllowed(account, project, action)) {
            allowed.push_back(action);
        }
    }
    return allowed;
}

// The name sits in the base class, so each case starts with it in its own braces. An empty account
// means that a null pointer is passed to the service.
struct PermissionCase : brivan::test::NamedCase {
    std::optional<Account> account;
    ProjectInfo project;
    std::vector<Action> allowed;
};

class PermissionTest : public ::testing::TestWithParam<PermissionCase> {};

// Comparing whole lists catches an action granted too many as well as one that is missing.
TEST_P(PermissionTest, AllowsExactlyTheActionsOfTheRule) {
    const PermissionCase &c = GetParam();
    const ProjectService service(std::make_shared<NiceMock<MockApiConnector>>());
    EXPECT_EQ(Allowed(service, c.account ? &*c.account : nullptr, c.project), c.allowed);
}

// Everything is the only list here that holds Create; no project role grants it.
const std::vector<Action> Everything(std::begin(AllActions), std::end(AllActions));
const std::vector<Action> Viewing = {Action::Read, Action::Leave};
const std::vector<Action> Editing = {Action::Read, Action::Edit, Action::Leave};
// A power user can delete the project and change its settings, but archiving, activating and
// transferring are left out.
const std::vector<Action> PowerUse = {
    Action::Read,          Action::Edit,          Action::Leave,           Action::Delete,
    Action::SettingsEmail, Action::SettingsSlack, Action::SettingsWebhook, Action::SettingsJira,
    Action::ManageUsers};
// As the table has it: the owner role's own list only, without reading or managing users.
const std::vector<Action> OwnerRole = {Action::Delete,         Action::Archive,
                                       Action::Activate,       Action::TransferInitiate,
                                       Action::TransferReject, Action::TransferRead};

// The cases follow the rule step by step. The project's owner may do everything, then an Admin or
// Owner of its company; otherwise the user's own access on the project decides. User identifiers
// ignore letter case ("ABC1" owns a project of "abc1"), but company identifiers don't ("C1" is not
// "c1"). At both levels the first match decides, even when a later one would grant more: Guest
// before Admin in c1 gives nothing, and so does Team before PowerUser. Two null identifiers don't
// count as equal, or an account without an Id would own a project without an owner.
INSTANTIATE_TEST_SUITE_P(
    Rules, PermissionTest,
    ::testing::Values(
        PermissionCase{{"NoAccount"}, std::nullopt, MakeProject("u1", {}), {}},
        PermissionCase{{"OwnerInAnyLetterCase"}, MakeAccount("ABC1"), MakeProject("abc1", {}), Everything},
        PermissionCase{{"OwnerWithoutAnyAccess"}, MakeAccount("u1"), MakeProject("u1", "c1"), Everything},
        PermissionCase{{"CompanyAdmin"},
                       MakeAccount("u2", {Membership("c1", Companies::Role::Admin)}),
                       MakeProject("u1", "c1"),
                       Everything},
        PermissionCase{{"CompanyOwner"},
                       MakeAccount("u2", {Membership("c1", Companies::Role::Owner)}),
                       MakeProject("u1", "c1"),
                       Everything},
        PermissionCase{{"CompanyIdsCompareExactly"},
                       MakeAccount("u2", {Membership("C1", Companies::Role::Admin)}),
                       MakeProject("u1", "c1"),
                       {}},
        PermissionCase{{"CompanyUserFallsThroughToTheProjectAccess"},
                       MakeAccount("u2", {Membership("c1", Companies::Role::User)}),
                       MakeProject("u1", "c1", {{"u2", Project::Role::Viewer}}),
                       Viewing},
        PermissionCase{{"TheFirstMembershipOfTheCompanyDecides"},
                       MakeAccount("u2", {Membership("c1", Companies::Role::Guest),
                                          Membership("c1", Companies::Role::Admin)}),
                       MakeProject("u1", "c1"),
                       {}},
        PermissionCase{{"AdminOfAnotherCompany"},
                       MakeAccount("u2", {Membership("c2", Companies::Role::Admin)}),
                       MakeProject("u1", "c1", {{"u2", Project::Role::Reviewer}}),
                       Viewing},
        PermissionCase{{"MembershipWithoutCompanyIsSkipped"},
                       MakeAccount("u2", {Membership(QString(), Companies::Role::Admin),
                                          Membership("c1", Companies::Role::Owner)}),
                       MakeProject("u1", "c1"),
                       Everything},
        PermissionCase{{"PersonalProjectSkipsTheCompany"},
                       MakeAccount("u2", {Membership(QString(""), Companies::Role::Admin)}),
                       MakeProject("u1", "", {{"u2", Project::Role::User}}),
                       Editing},
        PermissionCase{
            {"Viewer"}, MakeAccount("u2"), MakeProject("u1", {}, {{"u2", Project::Role::Viewer}}), Viewing},
        PermissionCase{{"Reviewer"},
                       MakeAccount("u2"),
                       MakeProject("u1", {}, {{"u2", Project::Role::Reviewer}}),
                       Viewing},
        PermissionCase{
            {"User"}, MakeAccount("u2"), MakeProject("u1", {}, {{"U2", Project::Role::User}}), Editing},
        PermissionCase{{"PowerUser"},
                       MakeAccount("u2"),
                       MakeProject("u1", {}, {{"u2", Project::Role::PowerUser}}),
                       PowerUse},
        PermissionCase{{"OwnerRoleOfSomeoneElsesProject"},
                       MakeAccount("u2"),
                       MakeProject("u1", {}, {{"u2", Project::Role::Owner}}),
                       OwnerRole},
        PermissionCase{{"Team"}, MakeAccount("u2"), MakeProject("u1", {}, {{"u2", Project::Role::Team}}), {}},
        PermissionCase{{"TheFirstAccessOfTheUserDecides"},
                       MakeAccount("u2"),
                       MakeProject("u1", {}, {{"u2", Project::Role::Team}, {"u2", Project::Role::PowerUser}}),
                       {}},
        PermissionCase{
            {"NoAccess"}, MakeAccount("u2"), MakeProject("u1", {}, {{"u3", Project::Role::PowerUser}}), {}},
        PermissionCase{
            {"AbsentIdentifiersNeverMatchTheOwner"}, MakeAccount(QString()), MakeProject(QString(), {}), {}},
        PermissionCase{{"AbsentIdentifiersNeverMatchAnAccess"},
                       MakeAccount(QString()),
                       MakeProject("u1", {}, {{QString(), Project::Role::PowerUser}}),
                       {}}),
    brivan::test::CaseName);

// Vectors compare in order, so this also fixes how a row is built: its own actions first, then
// those of the rows below. PowerUser starts with its own six, then takes Edit from User, then Read
// and Leave. The order therefore differs from that of AllActions, in which Allowed reports.
TEST(ProjectServiceTest, ThePermissionTableJoinsEachRowWithTheRowsBelowItButTheOwnerRow) {
    const ProjectService service(std::make_shared<NiceMock<MockApiConnector>>());
    const std::map<Project::Role, std::vector<Action>> expected = {
        {Project::Role::Viewer, {Action::Read, Action::Leave}},
        {Project::Role::Reviewer, {Action::Read, Action::Leave}},
        {Project::Role::User, {Action::Edit, Action::Read, Action::Leave}},
        {Project::Role::PowerUser,
         {Action::Delete, Action::SettingsEmail, Action::SettingsJira, Action::SettingsSlack,
          Action::SettingsWebhook, Action::ManageUsers, Action::Edit, Action::Read, Action::Leave}},
        {Project::Role::Owner,
         {Action::Archive, Action::Activate, Action::Delete, Action::TransferRead, Action::TransferInitiate,
          Action::TransferReject}},
    };
    EXPECT_EQ(service.Acl(), expected);
}

// The share token goes into the address as it is, so the slash in "tok/1" is not escaped, and a
// project without a token still gives an address, ending in "/p/".
TEST(ProjectServiceTest, LinksAreMadeFromTheBaseAddress) {
    const auto api = std::make_shared<NiceMock<MockApiConnector>>();
    // A default action rather than an expectation, because it doesn't matter how often the service
    // asks for the base address.
    ON_CALL(*api, BaseUrl()).WillByDefault(Return(QStringLiteral("https://brivan.example")));
    ProjectService service(api);

    ProjectInfo project;
    project.ShareToken = "tok/1";
    EXPECT_EQ(service.CreateShareUrl(project), "https://brivan.example/p/tok/1");
    EXPECT_EQ(service.CreateShareUrl(ProjectInfo{}), "https://brivan.example/p/");

    // The matcher pins the full address of the project page, with its "#!" part, as what is handed
    // over for sign-on. The address that comes back is returned unchanged.
    EXPECT_CALL(*api, PrepareUrlForSso(Eq("https://brivan.example/app#!/projects/p1"))).WillOnce([] {
        return Ready(QStringLiteral("https://brivan.example/auth/sso?url=..."));
    });
    EXPECT_EQ(WaitFor(service.GetSsoWebUrl("p1")), "https://brivan.example/auth/sso?url=...");
}

TEST(ProjectServiceTest, InvitingGivesTheInviteesAsTheyStandAfterwards) {
    const auto api = std::make_shared<NiceMock<MockApiConnector>>();
    ProjectService service(api);
    Project::Invitees after;
    // Two addresses are invited but the scripted list holds one, so the result can only have come
    // from the second request and not from the arguments.
    after.Invites.push_back(Invite{});
    after.Invites.back().Email = "bo@example.com";
    {
        ::testing::InSequence order;
        // The sequence object orders the expectations made in its block: the list must be fetched
        // after the invitation, otherwise it would show the invitees as they stood before.
        EXPECT_CALL(*api, ProjectInvite(Eq("p1"), Eq(QStringList{"bo@example.com", "cy@example.com"})))
            .WillOnce([] { return Reply(Project::Invite{}); });
        EXPECT_CALL(*api, GetProjectInvitees(Eq("p1"))).WillOnce([&] { return Reply(after); });
    }
    // The reply to the invitation itself is an empty record and plays no part in the result.
    const Project::Invitees invitees = WaitFor(service.Invite("p1", {"bo@example.com", "cy@example.com"}));
    ASSERT_EQ(invitees.Invites.size(), 1u);
    EXPECT_EQ(invitees.Invites[0].Email, "bo@example.com");

    // A failed invitation stops there.
    EXPECT_CALL(*api, ProjectInvite(_, _)).WillOnce([] {
        return Fails<DataResponse<Project::Invite>>(ApiError(400, "Invalid e-mail"));
    });
    // gmock tries newer expectations first, so this one takes precedence over the fetch expected
    // above, and a fetch after the failed invitation would fail the test.
    EXPECT_CALL(*api, GetProjectInvitees(_)).Times(0);
    EXPECT_THROW(WaitFor(service.Invite("p1", {"x"})), ApiErrorException);
}

TEST(ProjectServiceTest, ReadsGiveTheRepliesData) {
    const auto api = std::make_shared<NiceMock<MockApiConnector>>();
    ProjectService service(api);
    ProjectInfo project;
    project.Id = "p1";
    EXPECT_CALL(*api, ListProjects()).WillOnce([&] { return Reply(std::vector<ProjectInfo>{project}); });
    EXPECT_CALL(*api, GetProject(Eq("p1"))).WillOnce([&] { return Reply(project); });
    // This reply and the one for CreateProject carry no data at all, unlike those made with Reply.
    // The same gap is treated in two ways: a missing list reads as empty, while a missing record
    // throws, since there is no project to hand back.
    EXPECT_CALL(*api, GetProjectDesigns(Eq("p1"))).WillOnce([] {
        return Ready(DataResponse<std::vector<DesignInfo>>{});
    });
    EXPECT_CALL(*api, CreateProject(_)).WillOnce([] { return Ready(DataResponse<ProjectInfo>{}); });
    EXPECT_EQ(WaitFor(service.GetAll()).at(0).Id, "p1");
    EXPECT_EQ(WaitFor(service.Get("p1")).Id, "p1");
    EXPECT_TRUE(WaitFor(service.GetBundles("p1")).empty()) << "a list the reply leaves out is empty";
    EXPECT_THROW(WaitFor(service.Create({})), BrivanApplicationException) << "a record it leaves out fails";

    InviteService invites(api);
    Invite revoked;
    revoked.Id = "i1";
    // The deleted invitation comes back in the reply, and the service passes it on to the caller.
    EXPECT_CALL(*api, DeleteInvite(Eq("i1"))).WillOnce([&] { return Reply(revoked); });
    EXPECT_EQ(WaitFor(invites.Delete("i1")).Id, "i1");
}

} // namespace
} // namespace brivan::client::test
