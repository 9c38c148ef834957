/*
 * Pins how the client's models are read from JSON and written back, and how the values computed
 * from their fields behave. Most tests parse a short literal, pass it through json::Read or
 * json::Write and compare fields or the exact dumped text, so key order and number form count as
 * well as values. Two replies come from data files through Fixture. The computed members are
 * tested on models filled by hand, without JSON, and the last test covers the word splitting of
 * StringExtensions on its own.
 */
#include "json/ModelJson.h"
#include "api/StringExtensions.h"

#include <QFile>

#include <gtest/gtest.h>

#include <stdexcept>

namespace brivan::client {
namespace {

using json::Json;

// Uses EXPECT_TRUE because the ASSERT macros need a function returning void. A file that can't be
// opened is therefore reported by name, and the function still goes on to parse what it read.
Json Fixture(const char *name) {
    QFile file(QStringLiteral(BRIVAN_TEST_DATA "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return Json::parse(file.readAll().toStdString());
}

TEST(ModelJsonTest, RolesReadByNameInAnyCaseOrByNumberAndWriteAsDeclared) {
    const struct {
        const char *json;
        Project::Role role;
    } cases[] = {{R"({"role":"powerUser"})", Project::Role::PowerUser},
                 {R"({"role":"POWERUSER"})", Project::Role::PowerUser},
                 {R"({"role":"Team"})", Project::Role::Team},
                 {R"({"role":1})", Project::Role::Reviewer},
                 {R"({"role":null})", Project::Role::Viewer}};
    // A number selects the role by its enum value, so 1 gives Reviewer, while null leaves the
    // default, Viewer.
    for (const auto &c : cases) {
        const auto access = json::Read<Project::Access>(Json::parse(c.json));
        EXPECT_EQ(access.Role, c.role) << c.json;
    }
    // Writing is stricter than reading: the role goes out as its declared name, never as a number,
    // and unset members are written as null instead of being left out.
    Project::Access access;
    access.Role = Project::Role::PowerUser;
    EXPECT_EQ(json::Write(access).dump(), R"({"user":null,"role":"PowerUser","id":null})");
    // An unknown role name must throw. Falling back to a default would silently give the user
    // another role.
    EXPECT_THROW(json::Read<Project::Access>(Json::parse(R"({"role":"Boss"})")), json::JsonReadException);
    EXPECT_EQ(json::Read<Accounts::Access>(Json::parse(R"({"role":"admin"})")).Role, Companies::Role::Admin);
}

TEST(ModelJsonTest, NamesMatchIgnoringCaseAndOwnNamesWin) {
    const Json reply = Fixture("design-new.json");
    const auto design = json::Read<DataResponse<DesignInfoForNewStatus>>(reply).RequireData();
    EXPECT_EQ(design.UserId, "u1") << "\"USER\" matches \"user\"";
    EXPECT_EQ(design.Status(), BundleStatus::New);
    ASSERT_TRUE(design.Project);
    EXPECT_EQ(design.Project->CompanyId, "c1");
    EXPECT_EQ(design.Project->Name, "Harbour");
    // DesignInfo takes the project as a bare identifier, whereas the type above holds a whole
    // project record that may be absent.
    const auto sameAsIdentifier =
        json::Read<DataResponse<DesignInfo>>(Fixture("design-ready.json")).RequireData();
    EXPECT_EQ(sameAsIdentifier.ProjectId, "p1");
    EXPECT_EQ(sameAsIdentifier.Status(), BundleStatus::Queue) << "\"queue\" in lower case";

    // Both spellings are present, and 3 must win over 9. Matching ignores letter case but no other
    // difference, so the key with the usual spelling counts as unknown and is dropped.
    const auto invite =
        json::Read<Project::Invite>(Json::parse(R"({"successEmailsCoutn":3,"successEmailsCount":9})"));
    EXPECT_EQ(invite.SuccessEmailsCoutn, 3) << "only the name as the wire spells it";
    const auto token =
        json::Read<AuthToken>(Json::parse(R"({"exipredAt":"2019-05-01T10:00:00Z","user":"u7"})"));
    EXPECT_TRUE(token.ExipredAt.isValid());
    EXPECT_EQ(token.UserId, "u7");
    // The false under the declared name comes last, so it would overwrite the true if that name
    // were accepted too.
    const auto account = json::Read<Account>(Json::parse(R"({"samlProfile":true,"isSamlEnabled":false})"));
    EXPECT_TRUE(account.IsSamlEnabled) << "the declared name is not the wire name";
    EXPECT_FALSE(
        json::Read<Account>(Json::parse(R"({"samlProfile":true,"SAMLPROFILE":false})")).IsSamlEnabled)
        << "the last of two matching names wins";
    // Text is filled from the key "Message", and a key that no member claims is skipped whatever
    // its value, here an array.
    const auto message =
        json::Read<Message>(Json::parse(R"({"Message":"hi","BUNDLESPOT":"s1","unknown":[1]})"));
    EXPECT_EQ(message.Text, "hi");
    EXPECT_EQ(message.BundleSpot, "s1");
}

TEST(ModelJsonTest, AbsentAndNullReadAsEmptyAndMismatchesFail) {
    const auto color = json::Read<ProjectColor>(Json::parse(R"({"hex":"#fff"})"));
    EXPECT_TRUE(color.Usages.isEmpty());
    EXPECT_FALSE(color.Color);
    EXPECT_TRUE(json::Read<ProjectColor>(Json::parse(R"({"usages":null})")).Usages.isEmpty());
    // A null name stays a null QString, which isNull tells apart from an empty one. The count
    // accepts 4.0 because nothing is lost in making it 4.
    const auto project =
        json::Read<ProjectInfo>(Json::parse(R"({"name":null,"bundlesCount":4.0,"data":null})"));
    EXPECT_TRUE(project.Name.isNull());
    EXPECT_EQ(project.BundlesCount, 4) << "a whole number written with a fraction";
    EXPECT_FALSE(project.Data);
    // Each text is valid JSON, so the exception has to come from the typed read. 4294967296 is
    // 2^32, which no 32-bit integer holds: cut down to 32 bits it would turn into 0 unnoticed.
    const char *bad[] = {
        R"({"bundlesCount":"4"})", R"({"bundlesCount":4.5})", R"({"bundlesCount":4294967296})",
        R"({"name":3})",           R"({"users":"u1"})",       R"({"createdAt":"yesterday"})",
        R"({"data":[]})"};
    for (const char *text : bad) {
        EXPECT_THROW(json::Read<ProjectInfo>(Json::parse(text)), json::JsonReadException) << text;
    }
    EXPECT_THROW(json::Read<ProjectInfo>(Json::parse("[]")), json::JsonReadException);
}

TEST(ModelJsonTest, UntypedValuesAndDatesAreHeldAsTheyCame) {
    // Settings has no model of its own and must come back unchanged: "z" stays ahead of "a", and
    // 18446744073709551615, the largest unsigned 64-bit value, keeps all the digits that a double
    // would lose.
    const auto company =
        json::Read<Company>(Json::parse(R"({"settings":{"z":1,"a":[1.5,-2,18446744073709551615,null]}})"));
    EXPECT_EQ(company.Settings.dump(), R"({"z":1,"a":[1.5,-2,18446744073709551615,null]})");
    // QDateTime counts in milliseconds, so of the seven fraction digits .1234567 only 123 ms
    // remain.
    const auto token = json::Read<UserToken>(Json::parse(R"({"expiredAt":"2019-05-01T10:00:00.1234567Z"})"));
    EXPECT_EQ(token.ExpiredAt.toUTC(), QDateTime(QDate(2019, 5, 1), QTime(10, 0, 0, 123), Qt::UTC));
    // The offset is applied, not dropped: 12:00 at +02:00 is 10:00 UTC.
    const auto local = json::Read<UserToken>(Json::parse(R"({"expiredAt":"2019-05-01T12:00:00+02:00"})"));
    EXPECT_EQ(local.ExpiredAt.toUTC(), QDateTime(QDate(2019, 5, 1), QTime(10, 0), Qt::UTC));
    // The fraction is written with three digits when there are milliseconds and left out when they
    // are zero. An invalid date becomes the first day of year one, without a zone mark.
    EXPECT_EQ(json::WriteDateTime(QDateTime(QDate(2019, 5, 1), QTime(10, 0, 0, 250), Qt::UTC)),
              "2019-05-01T10:00:00.250Z");
    EXPECT_EQ(json::WriteDateTime(QDateTime(QDate(2019, 5, 1), QTime(10, 0), Qt::UTC)),
              "2019-05-01T10:00:00Z");
    EXPECT_EQ(json::WriteDateTime(QDateTime()), "0001-01-01T00:00:00");
}

TEST(ModelJsonTest, RequestBodiesWriteEveryPropertyInOrder) {
    // Only Bundle is set, so the rest shows what unset members write: null for texts, year one for
    // dates, and 0.0 rather than 0 for the floating-point position.
    Spot spot;
    spot.Bundle = QStringLiteral("b1");
    EXPECT_EQ(json::Write(spot).dump(),
              R"({"id":null,"createdAt":"0001-01-01T00:00:00","updatedAt":"0001-01-01T00:00:00",)"
              R"("user":null,"bundle":"b1","hex":null,"number":0,)"
              R"("position":{"left":0.0,"top":0.0}})");
    // The grant type isn't passed in; the request type supplies it itself, here and in the refresh
    // request below.
    const Requests::Credentials credentials(QStringLiteral("a@b"), QStringLiteral("pw"), {"id", "secret"});
    EXPECT_EQ(
        json::Write(credentials).dump(),
        R"({"username":"a@b","password":"pw","grantType":"password","clientId":"id","clientSecret":"secret"})");
    // The naming policy changes keys only: clientId becomes client_id, while the values stay as
    // they are. A null token is still written, as null.
    const Requests::RefreshTokenAuth refresh(QString(), {"id", "secret"});
    EXPECT_EQ(
        json::Write(refresh, json::Naming::SnakeCase).dump(),
        R"({"refresh_token":null,"grant_type":"refresh_token","client_id":"id","client_secret":"secret"})");
    const BundleRequest bundle{"n", "ios", "@2x", "p", "a", "A", "xd", {}};
    EXPECT_EQ(
        json::Write(bundle).dump(),
        R"({"name":"n","type":"ios","baseline":"@2x","project":"p","artboardId":"a","artboardName":"A",)"
        R"("source":"xd","batchId":null})");
    EXPECT_EQ(json::Write(ProjectCreateModel{"n", "web", "1x", "c"}).dump(),
              R"({"name":"n","type":"web","baseline":"1x","company":"c"})");
    // Declared naming keeps the member names with their capitals. The last check reads that text
    // back, which works because reading ignores letter case.
    UserToken token;
    token.AccessToken = QStringLiteral("a");
    EXPECT_EQ(
        json::Write(token, json::Naming::Declared).dump(),
        R"({"AccessToken":"a","ExpiresIn":0,"ExpiredAt":"0001-01-01T00:00:00","RefreshToken":null,"TokenType":null})");
    EXPECT_EQ(json::Read<UserToken>(json::Write(token, json::Naming::Declared)).AccessToken, "a");
}

TEST(ModelJsonTest, ComputedMembers) {
    const struct {
        const char *picture;
        bool has;
    } pictures[] = {{"https://img.example/u.png", true},
                    {"/images/u.png", false},
                    {"https://img.example/default-userpic.png", false},
                    {"", false}};
    // HasPicture also changes the user: a picture it rejects is replaced by empty text. That is
    // why it must run before the isEmpty check, and why it is asked a second time, to show that
    // the answer holds after the replacement.
    for (const auto &c : pictures) {
        User user;
        user.Picture = QString::fromLatin1(c.picture);
        EXPECT_EQ(user.HasPicture(), c.has) << c.picture;
        EXPECT_EQ(user.Picture.isEmpty(), !c.has) << c.picture;
        EXPECT_EQ(user.HasPicture(), c.has) << c.picture << ": asked again";
    }
    User nobody;
    EXPECT_FALSE(nobody.HasPicture());
    EXPECT_FALSE(nobody.Picture.isNull()) << "replaced with the empty text";

    // The status is kept as text in StatusValue and parsed at each call of Status, so an unknown
    // or null text throws when it is asked for, not when it is assigned.
    DesignInfo design;
    design.SetStatus(BundleStatus::Processing);
    EXPECT_EQ(design.StatusValue, "processing");
    for (const char *value : {"READY", "Ready", "ready"}) {
        design.StatusValue = QString::fromLatin1(value);
        EXPECT_EQ(design.Status(), BundleStatus::Ready) << value;
    }
    design.StatusValue = QStringLiteral("unknown");
    EXPECT_THROW(design.Status(), std::invalid_argument);
    design.StatusValue = QString();
    EXPECT_THROW(design.Status(), std::invalid_argument);

    EXPECT_TRUE(design.DocumentUrl().isEmpty()) << "no prefix gives no address, not a relative one";
    EXPECT_TRUE(design.PreviewUrl().isEmpty());
    design.BlobUrlPrefix = QUrl(QStringLiteral("https://blob.example/b1"));
    EXPECT_EQ(design.DocumentUrl(), QUrl(QStringLiteral("https://blob.example/b1/bundle/document.png")));
    EXPECT_EQ(design.PreviewUrl(), QUrl(QStringLiteral("https://blob.example/b1/bundle/preview.png")));
    // The path is appended to the prefix as text, so a prefix that ends in a slash gives a double
    // one.
    design.BlobUrlPrefix = QUrl(QStringLiteral("https://blob.example/b1/"));
    EXPECT_EQ(design.DocumentUrl().toString(), "https://blob.example/b1//bundle/document.png");

    // Points are given as x, y. With y from 10 to 20 and x from 2.5 to 3.5, both the top and the
    // bottom edge count as inside, while x = 4 lies beyond the right edge.
    const Photoshop::Bounds bounds{10, 2.5, 20, 3.5}; // top, left, bottom, right
    EXPECT_TRUE(bounds.Contains({3, 10}));
    EXPECT_TRUE(bounds.Contains({3, 20}));
    EXPECT_FALSE(bounds.Contains({4, 10}));
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5, in the next check, gives 4.
    // Rounding halves up would fail the first check, and rounding them down the second.
    EXPECT_EQ(bounds.GetPosition(), Photoshop::Shapes::Point(2, 10)) << "2.5 rounds to the even 2";
    EXPECT_EQ((Photoshop::Bounds{0, 3.5, 0, 0}.GetPosition()), Photoshop::Shapes::Point(4, 0));
    // The width is 3.5 - 2.5 = 1, taken from the unrounded edges; rounding them first would give 4
    // - 2 = 2.
    EXPECT_EQ(bounds.GetSize(), Photoshop::Shapes::Size(1, 10));
}

TEST(StringExtensionsTest, ToDelimitedString) {
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {{"GrantType", "grant_type"},
                 {"RefreshToken", "refresh_token"},
                 {"UserID", "user_id"},
                 {"clientId", "client_id"},
                 {"Id", "id"},
                 {"", ""},
                 {"ABCDef", "a_bcdef"},
                 {"already_snake", "already_snake"}};
    for (const auto &c : cases) {
        EXPECT_EQ(StringExtensions::ToDelimitedString(QString::fromLatin1(c.text), QStringLiteral("_")),
                  QString::fromLatin1(c.expected))
            << c.text;
    }
}

} // namespace
} // namespace brivan::client
