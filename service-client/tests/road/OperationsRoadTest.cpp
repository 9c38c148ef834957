#include "CloudFixture.h"

#include "core/NotImplementedException.h"

#include <QFile>

#include <functional>

namespace brivan::client::test {
namespace {

// Each operation of the web API against the real stand-in: the request as it arrived (method, exact
// path and query, headers, the body with its member order and nulls) and the decoded answer.
class OperationsRoadTest : public CloudFixture {
protected:
    struct Case {
        const char *name;
        std::function<void()> call; // runs the operation and checks what it decoded
        QByteArray method;
        QByteArray target;
        bool authorization;
        const char *body; // expected JSON body; nullptr for none
    };

    void Check(const Case &c) {
        const RecordedRequest sent = OnlyRequest(c.call, c.name);
        EXPECT_EQ(sent.Method, c.method) << c.name;
        EXPECT_EQ(sent.Target, c.target) << c.name;
        EXPECT_EQ(sent.Header("Accept"), "application/json") << c.name;
        EXPECT_EQ(sent.Header("User-Agent"), Demo::UserAgent.toUtf8()) << c.name;
        EXPECT_FALSE(sent.HasHeader("Cookie")) << c.name << ": no cookie travels between requests";
        if (c.authorization) {
            EXPECT_EQ(sent.Header("Authorization"), Bearer()) << c.name;
        } else {
            EXPECT_FALSE(sent.HasHeader("Authorization")) << c.name;
        }
        if (!c.body) {
            EXPECT_TRUE(sent.Body.isEmpty()) << c.name;
            EXPECT_FALSE(sent.HasHeader("Content-Type")) << c.name;
            return;
        }
        EXPECT_EQ(sent.Header("Content-Type"), "application/json; charset=utf-8") << c.name;
        const Json expected = Json::parse(c.body);
        const Json actual = Json::parse(sent.Body.toStdString(), nullptr, false);
        // ordered_json compares members in order: names, order and nulls all count.
        EXPECT_EQ(actual, expected) << c.name << ": sent " << sent.Body.toStdString();
        if (!expected.empty()) {
            EXPECT_TRUE(sent.Body.contains("\n  \"")) << c.name << ": the body is indented";
        }
    }
};

TEST_F(OperationsRoadTest, EveryOperationSendsItsRequestAndReadsItsAnswer) {
    ApiConnector &api = *m_api;
    const QString base = m_cloud.BaseUrl();
    const std::string spotBody =
        R"({"id":null,"createdAt":"0001-01-01T00:00:00","updatedAt":"0001-01-01T00:00:00",
        "user":null,"bundle":")" +
        Demo::HomeDesign.toStdString() +
        R"(","hex":"#FFAA00","number":0,"position":{"left":10.5,"top":20.0}})";
    const std::string refreshBody = R"({"refresh_token":")" + m_token.RefreshToken.toStdString() +
                                    R"(","grant_type":"refresh_token","client_id":"brivan",
                                    "client_secret":"demo-desk-secret"})";
    const Case cases[] = {
        {"Authorize",
         [&] {
             const auto reply = WaitFor(api.Authorize(Demo::Email, Demo::Password));
             EXPECT_EQ(reply.Status, 200);
             EXPECT_EQ(reply.Code, "ok");
             EXPECT_FALSE(reply.RequireData().AccessToken.isEmpty());
             EXPECT_EQ(reply.Data->TokenType, "Bearer");
             EXPECT_EQ(reply.Data->ExpiresIn, 3600);
             EXPECT_TRUE(reply.Data->ExpiredAt.isValid());
         },
         "POST", "/api/oauth/token", true,
         R"({"username":"demo@brivan.example","password":"brivan-demo","grantType":"password",
             "clientId":"brivan","clientSecret":"demo-desk-secret"})"},
        {"GetAccessTokenByRefreshToken",
         [&] {
             const auto reply = WaitFor(api.GetAccessTokenByRefreshToken(m_token.RefreshToken));
             EXPECT_FALSE(reply.RequireData().AccessToken.isEmpty());
             EXPECT_NE(reply.Data->RefreshToken, m_token.RefreshToken);
         },
         "POST", "/api/oauth/token", false, refreshBody.c_str()},
        {"PrepareUrlForSso",
         [&] {
             const QString link = WaitFor(api.PrepareUrlForSso(base + QStringLiteral("/app#!/projects/p1")));
             const QString prefix = base + QStringLiteral("/auth/");
             ASSERT_TRUE(link.startsWith(prefix)) << link.toStdString();
             const QString rest = link.mid(prefix.size());
             EXPECT_EQ(rest.section(u'?', 1),
                       QStringLiteral("url=") + QString::fromLatin1(QUrl::toPercentEncoding(base) +
                                                                    "%2Fapp%23%21%2Fprojects%2Fp1"));
             EXPECT_FALSE(rest.section(u'?', 0, 0).isEmpty()) << "the token";
         },
         "POST", "/api/v1/auths", true, "{}"},
        {"CurrentAccount",
         [&] {
             Account account = WaitFor(api.CurrentAccount()).RequireData();
             EXPECT_EQ(account.Id, Demo::UserId);
             EXPECT_EQ(account.Email, Demo::Email);
             ASSERT_TRUE(account.Profile);
             EXPECT_EQ(account.Profile->Name, "Dana Demo");
             EXPECT_TRUE(account.HasPicture());
             ASSERT_EQ(account.Accesses.size(), 1u);
             EXPECT_EQ(account.Accesses[0].Role, Companies::Role::Owner);
             ASSERT_TRUE(account.Accesses[0].Company);
             EXPECT_EQ(account.Accesses[0].Company->Name, "Northwind Studio");
             EXPECT_TRUE(account.Accesses[0].Company->IsActive);
             EXPECT_EQ(account.Accesses[0].Company->Settings.dump(),
                       R"({"theme":"dark","seats":12,"features":["spots","invites"]})");
             EXPECT_FALSE(account.IsSamlEnabled);
         },
         "GET", "/api/v1/account", true, nullptr},
        {"GetNotifications",
         [&] {
             const auto notifications = WaitFor(api.GetNotifications()).RequireData();
             ASSERT_EQ(notifications.size(), 1u);
             EXPECT_EQ(notifications[0].Action, "create");
             ASSERT_TRUE(notifications[0].Actor && notifications[0].Message && notifications[0].Bundle);
             EXPECT_EQ(notifications[0].Actor->Nickname, "rui");
             EXPECT_EQ(notifications[0].Message->Message, "Can the title be larger?");
             EXPECT_EQ(notifications[0].Message->Mentionees, QStringList{Demo::UserId});
             EXPECT_FALSE(notifications[0].ReadAt.isValid());
         },
         "GET", "/api/v1/notifications?populate=actor%20bundle%20message%20project%20announcement&limit=100",
         true, nullptr},
        {"ListProjects",
         [&] {
             const auto projects = WaitFor(api.ListProjects()).RequireData();
             ASSERT_EQ(projects.size(), 3u);
             EXPECT_EQ(projects[0].Name, "Harbour iOS app");
             EXPECT_EQ(projects[0].Type, "ios");
             EXPECT_EQ(projects[1].Type, "android");
             EXPECT_EQ(projects[2].Type, "web");
             EXPECT_EQ(projects[0].BundlesCount, 2);
             EXPECT_FALSE(projects[0].Data) << "listed without data";
             EXPECT_EQ(projects[2].CompanyId, "") << "a personal project";
             ASSERT_EQ(projects[1].Accesses.size(), 1u);
             EXPECT_EQ(projects[1].Accesses[0].Role, Project::Role::PowerUser) << "read ignoring case";
             EXPECT_EQ(projects[0].BundlesUpdatedAt,
                       QDateTime::fromString("2019-05-01T10:00:00.000Z", Qt::ISODateWithMs));
         },
         "GET", "/api/v1/projects?skip=0&limit=1000&select=-data%20-metadata%20-bundles", true, nullptr},
        {"GetProject",
         [&] {
             const ProjectInfo project = WaitFor(api.GetProject(Demo::IosProject)).RequireData();
             EXPECT_EQ(project.Baseline, "@2x");
             EXPECT_EQ(project.UserId, Demo::UserId);
             EXPECT_EQ(project.ShareToken, "sh-harbour-ios");
             ASSERT_TRUE(project.Data);
             ASSERT_EQ(project.Data->Colors.size(), 1u);
             EXPECT_EQ(project.Data->Colors[0].Usages, (QStringList{"button", "link"}));
             ASSERT_TRUE(project.Data->Colors[0].Color);
             EXPECT_EQ(project.Data->Colors[0].Color->Green, 136.0);
             EXPECT_EQ(project.Data->Fonts.dump(), R"({"families":["Inter"],"sizes":[12,16.5]})");
         },
         "GET", "/api/v1/projects/5d1a000000000000000000p1", true, nullptr},
        {"GetProjectUsers",
         [&] {
             auto users = WaitFor(api.GetProjectUsers(Demo::IosProject)).RequireData();
             ASSERT_EQ(users.size(), 2u);
             EXPECT_EQ(users[1].Nickname, "rui");
             EXPECT_FALSE(users[1].HasPicture()) << "the service's default picture";
             EXPECT_EQ(users[1].Picture, "");
         },
         "GET", "/api/v1/projects/5d1a000000000000000000p1/users", true, nullptr},
        {"GetProjectDesigns",
         [&] {
             const auto designs = WaitFor(api.GetProjectDesigns(Demo::IosProject)).RequireData();
             ASSERT_EQ(designs.size(), 2u);
             EXPECT_EQ(designs[0].ProjectId, Demo::IosProject);
             EXPECT_EQ(designs[0].Status(), BundleStatus::Ready);
             EXPECT_EQ(designs[1].Status(), BundleStatus::Processing);
             EXPECT_EQ(designs[0].DocumentUrl(),
                       QUrl(base + "/files/" + Demo::HomeDesign + "/bundle/document.png"));
         },
         "GET", "/api/v1/bundles?limit=*&project=5d1a000000000000000000p1", true, nullptr},
        {"GetProjectInvitees",
         [&] {
             const Project::Invitees invitees =
                 WaitFor(api.GetProjectInvitees(Demo::IosProject)).RequireData();
             ASSERT_EQ(invitees.Accesses.size(), 1u);
             ASSERT_TRUE(invitees.Accesses[0].User);
             EXPECT_EQ(invitees.Accesses[0].User->Nickname, "rui");
             EXPECT_EQ(invitees.Accesses[0].Role, Project::Role::Reviewer);
             ASSERT_EQ(invitees.Invites.size(), 1u);
             EXPECT_EQ(invitees.Invites[0].Email, "guest@partner.example");
             EXPECT_EQ(invitees.Invites[0].InviterId, Demo::UserId);
             EXPECT_EQ(invitees.Invites[0].ProjectId, Demo::IosProject);
             EXPECT_TRUE(invitees.Invites[0].SentAt);
             EXPECT_EQ(invitees.Invites[0].Quantity, 1);
         },
         "GET", "/api/v1/projects/5d1a000000000000000000p1/invitees", true, nullptr},
        {"ProjectInvite",
         [&] {
             const Project::Invite invite =
                 WaitFor(api.ProjectInvite(Demo::IosProject, {"ana@partner.example", "bo@partner.example"}))
                     .RequireData();
             EXPECT_EQ(invite.SuccessEmails, "ana@partner.example;bo@partner.example");
             EXPECT_EQ(invite.SuccessEmailsCoutn, 2);
             EXPECT_EQ(invite.ProjectId, Demo::IosProject);
         },
         "POST", "/api/v1/invites/project", true,
         R"({"projectId":"5d1a000000000000000000p1","email":"ana@partner.example;bo@partner.example"})"},
        {"CreateProject",
         [&] {
             const ProjectInfo made =
                 WaitFor(api.CreateProject(
                             {QStringLiteral("Kiosk"), QStringLiteral("web"), QStringLiteral("2x"), {}}))
                     .RequireData();
             EXPECT_FALSE(made.Id.isEmpty());
             EXPECT_EQ(made.Name, "Kiosk");
             EXPECT_EQ(made.UserId, Demo::UserId);
             EXPECT_EQ(made.BundlesCount, 0);
         },
         "POST", "/api/v1/projects", true, R"({"name":"Kiosk","type":"web","baseline":"2x","company":null})"},
        {"GetDesign",
         [&] {
             const DesignInfo design = WaitFor(api.GetDesign(Demo::HomeDesign)).RequireData();
             EXPECT_EQ(design.Name, "Home");
             EXPECT_EQ(design.Version, 2);
             EXPECT_EQ(design.UserId, Demo::UserId);
             EXPECT_EQ(design.Users, QStringList{Demo::UserId});
             ASSERT_TRUE(design.Data);
             ASSERT_EQ(design.Data->Layers.size(), 1u);
             ASSERT_EQ(design.Data->Layers[0].Layers.size(), 1u);
             EXPECT_EQ(design.Data->Layers[0].Layers[0].Name, "Title");
             ASSERT_TRUE(design.Data->Bounds);
             EXPECT_EQ(design.Data->Bounds->Right, 375.0);
         },
         "GET", "/api/v1/bundles/5d1a000000000000000000b1", true, nullptr},
        {"GetSpots",
         [&] {
             const auto spots = WaitFor(api.GetSpots(Demo::HomeDesign)).RequireData();
             ASSERT_EQ(spots.size(), 2u);
             EXPECT_EQ(spots[0].Number, 1);
             EXPECT_EQ(spots[0].Position, Photoshop::Shapes::Position(120.5, 48));
             EXPECT_EQ(spots[1].Hex, "#43A047");
         },
         "GET", "/api/v1/spots?limit=9999&bundle=5d1a000000000000000000b1", true, nullptr},
        {"AddSpot",
         [&] {
             Spot spot;
             spot.Bundle = Demo::HomeDesign;
             spot.Hex = QStringLiteral("#FFAA00");
             spot.Position = {10.5, 20};
             const Spot stored = WaitFor(api.AddSpot(spot)).RequireData();
             EXPECT_FALSE(stored.Id.isEmpty());
             EXPECT_EQ(stored.Number, 3);
             EXPECT_EQ(stored.User, Demo::UserId);
             EXPECT_TRUE(stored.CreatedAt.isValid());
         },
         "POST", "/api/v1/spots", true, spotBody.c_str()},
        {"GetMessages",
         [&] {
             const auto messages = WaitFor(api.GetMessages(Demo::HomeDesign)).RequireData();
             ASSERT_EQ(messages.size(), 2u);
             EXPECT_EQ(messages[0].Text, "Can the title be larger?");
             EXPECT_EQ(messages[0].BundleSpot, Demo::FirstSpot);
             ASSERT_TRUE(messages[0].Sender);
             EXPECT_EQ(messages[0].Sender->Nickname, "rui") << "the sender filled in";
             ASSERT_EQ(messages[0].Mentionees.size(), 1u);
             EXPECT_EQ(messages[0].Mentionees[0].Id, Demo::UserId) << "the mentioned users filled in";
         },
         "GET", "/api/v1/messages?populate=sender%20mentionees&bundle=5d1a000000000000000000b1&limit=9999",
         true, nullptr},
        {"SendMessage",
         [&] {
             const Message sent =
                 WaitFor(api.SendMessage(Demo::FirstSpot, QStringLiteral("Looks good \u2713"))).RequireData();
             EXPECT_EQ(sent.Text, QStringLiteral("Looks good \u2713"));
             EXPECT_EQ(sent.BundleSpot, Demo::FirstSpot);
             ASSERT_TRUE(sent.Sender);
             EXPECT_EQ(sent.Sender->Id, Demo::UserId);
         },
         "POST", "/api/v1/messages", true,
         R"({"bundleSpot":"5d1a000000000000000000s1","message":"Looks good ✓"})"},
        {"DeleteInvite",
         [&] {
             const Invite removed = WaitFor(api.DeleteInvite(Demo::GuestInvite)).RequireData();
             EXPECT_EQ(removed.Id, Demo::GuestInvite);
             EXPECT_EQ(removed.Token, "inv-guest");
         },
         "DELETE", "/api/v1/invites/5d1a000000000000000000i1", true, nullptr},
    };
    for (const Case &c : cases) {
        Check(c);
    }
}

TEST_F(OperationsRoadTest, RefreshBodyIsSnakeCaseWithNullsAndNeverCarriesTheToken) {
    const RecordedRequest sent = OnlyRequest(
        [&] {
            EXPECT_THROW(WaitFor(m_api->GetAccessTokenByRefreshToken(QString())), ApiErrorException)
                << "a missing refresh token is refused";
        },
        "refresh");
    EXPECT_FALSE(sent.HasHeader("Authorization"));
    EXPECT_EQ(Json::parse(sent.Body.toStdString()),
              Json::parse(R"({"refresh_token":null,"grant_type":"refresh_token","client_id":"brivan",
                              "client_secret":"demo-desk-secret"})"));
    const RecordedRequest good =
        OnlyRequest([&] { WaitFor(m_api->GetAccessTokenByRefreshToken(m_token.RefreshToken)); },
                    "refresh with the token");
    EXPECT_EQ(Json::parse(good.Body.toStdString())["refresh_token"], m_token.RefreshToken.toStdString());
}

TEST_F(OperationsRoadTest, IdentifiersTravelAsOneEscapedSegmentOrValue) {
    const struct {
        const char *name;
        std::function<void()> call;
        QByteArray target;
    } cases[] = {
        {"slash in a path", [&] { EXPECT_THROW(WaitFor(m_api->GetProject("a/b")), ApiErrorException); },
         "/api/v1/projects/a%2Fb"},
        {"blank and dots",
         [&] { EXPECT_THROW(WaitFor(m_api->GetProjectUsers("../x y")), ApiErrorException); },
         "/api/v1/projects/..%2Fx%20y/users"},
        {"query delimiters", [&] { EXPECT_THROW(WaitFor(m_api->GetSpots("x&limit=1#")), ApiErrorException); },
         "/api/v1/spots?limit=9999&bundle=x%26limit%3D1%23"},
        {"non-ASCII",
         [&] { EXPECT_THROW(WaitFor(m_api->GetDesign(QStringLiteral("d\u00e9"))), ApiErrorException); },
         "/api/v1/bundles/d%C3%A9"},
        {"ordinary identifier", [&] { WaitFor(m_api->GetProjectDesigns(Demo::IosProject)); },
         "/api/v1/bundles?limit=*&project=5d1a000000000000000000p1"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(OnlyRequest(c.call, c.name).Target, c.target) << c.name;
    }
}

TEST_F(OperationsRoadTest, AnIdentifierThatWouldNameAnotherResourceIsNotSent) {
    // Escaping cannot keep these in their segment: "%2E" is "." to every URL parser, dot segments
    // are resolved before sending ("/v1/invites/.." is "/v1"), and an empty one names the list.
    const struct {
        const char *name;
        std::function<QCoro::Task<void>(const QString &)> call;
    } operations[] = {
        {"GetProject", [&](const QString &id) -> QCoro::Task<void> { co_await m_api->GetProject(id); }},
        {"GetProjectUsers",
         [&](const QString &id) -> QCoro::Task<void> { co_await m_api->GetProjectUsers(id); }},
        {"GetProjectInvitees",
         [&](const QString &id) -> QCoro::Task<void> { co_await m_api->GetProjectInvitees(id); }},
        {"GetDesign", [&](const QString &id) -> QCoro::Task<void> { co_await m_api->GetDesign(id); }},
        {"DeleteInvite", [&](const QString &id) -> QCoro::Task<void> { co_await m_api->DeleteInvite(id); }},
    };
    for (const auto &operation : operations) {
        for (const QString &id : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
            const std::string name = std::string(operation.name) + "(\"" + id.toStdString() + "\")";
            const std::size_t mark = m_cloud.Mark();
            try {
                WaitFor(operation.call(id));
                ADD_FAILURE() << name << ": no failure";
            } catch (const ApiErrorException &e) {
                ADD_FAILURE() << name << ": sent, and the service answered " << e.what();
            } catch (const BrivanApplicationException &) {
            }
            EXPECT_TRUE(m_cloud.Since(mark).empty()) << name << ": nothing is sent";
        }
    }
    // Dots inside an identifier keep it in its segment.
    for (const char *id : {"...", ".x", "x..", "a.b"}) {
        EXPECT_EQ(
            OnlyRequest([&] { EXPECT_THROW(WaitFor(m_api->GetDesign(id)), ApiErrorException); }, id).Target,
            QByteArray("/api/v1/bundles/") + id)
            << id;
    }
    // In a query an empty identifier is still one (empty) value.
    EXPECT_EQ(OnlyRequest([&] { EXPECT_THROW(WaitFor(m_api->GetSpots(QString())), ApiErrorException); },
                          "empty query value")
                  .Target,
              "/api/v1/spots?limit=9999&bundle=");
}

TEST_F(OperationsRoadTest, DownloadsAStoredFileWithoutTheServicesHeaders) {
    DesignInfo design = WaitFor(m_api->GetDesign(Demo::HomeDesign)).RequireData();
    QString path;
    const RecordedRequest sent = OnlyRequest(
        [&] { path = WaitFor(m_api->DownloadBundleFile(design, QStringLiteral("document.png"))); },
        "download");
    EXPECT_EQ(sent.Target, "/files/" + Demo::HomeDesign.toUtf8() + "/bundle/document.png");
    EXPECT_FALSE(sent.HasHeader("Authorization")) << "the token never goes to the file store";
    EXPECT_FALSE(sent.HasHeader("Accept"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_TRUE(file.readAll().startsWith("\x89PNG"));
    EXPECT_EQ(file.permissions() & (QFile::ReadOther | QFile::ReadGroup), 0) << "a private file";
    file.remove();

    EXPECT_THROW(WaitFor(m_api->DownloadBundleFile(design, QStringLiteral("missing.png"))),
                 BrivanApplicationException);
    design.BlobUrlPrefix = QUrl();
    EXPECT_THROW(WaitFor(m_api->DownloadFile(design, QStringLiteral("x"))), BrivanApplicationException)
        << "no prefix, no address";
}

TEST_F(OperationsRoadTest, NotImplementedOperationsFailAtTheCall) {
    const std::size_t mark = m_cloud.Mark();
    EXPECT_THROW(m_api->Test(), brivan::NotImplementedException);
    EXPECT_THROW(m_api->GetLastVersion(), brivan::NotImplementedException);
    EXPECT_TRUE(m_cloud.Since(mark).empty());
}

} // namespace
} // namespace brivan::client::test
