#include "messages/UserMessageService.h"

#include "TestWait.h"

#include <QObject>

#include <QCoro/QCoroSignal>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace brivan::app {
namespace {

// How the user leaves the dialog.
enum class Answer { Enter, Escape, FirstButton, SecondButton };

// Stands in for the window's dialogs: keeps every request and closes the dialog the way the
// test says, at once or when the test closes it.
class FakeDialogHost : public QObject, public IDialogHost {
    Q_OBJECT

public:
    explicit FakeDialogHost(Answer answer, bool closeAtOnce = true)
        : m_answer(answer), m_closeAtOnce(closeAtOnce) {}

    QCoro::Task<int> ShowDialog(DialogRequest request) override {
        requests.push_back(request);
        if (!m_closeAtOnce) {
            co_await qCoro(this, &FakeDialogHost::Closed);
        }
        co_return Choose(request);
    }

    void Close() { emit Closed(); }

    std::vector<DialogRequest> requests;

signals:
    void Closed();

private:
    int Choose(const DialogRequest &request) const {
        switch (m_answer) {
        case Answer::Enter:
            EXPECT_TRUE(request.defaultCommand.has_value());
            return request.defaultCommand.value_or(-1);
        case Answer::Escape:
            EXPECT_TRUE(request.cancelCommand.has_value());
            return request.cancelCommand.value_or(-1);
        case Answer::FirstButton:
            return 0;
        case Answer::SecondButton:
            return 1;
        }
        return -1;
    }

    Answer m_answer;
    bool m_closeAtOnce;
};

struct LogoutCase {
    std::string name;
    Answer answer;
    bool confirmed;
};

void PrintTo(const LogoutCase &c, std::ostream *os) {
    *os << c.name;
}

class AskForLogoutTest : public ::testing::TestWithParam<LogoutCase> {};

TEST_P(AskForLogoutTest, ConfirmsOnlyWithSignOut) {
    const LogoutCase &c = GetParam();
    auto host = std::make_shared<FakeDialogHost>(c.answer);
    UserMessageService service(host);

    EXPECT_EQ(test::WaitFor(service.AskForLogout()), c.confirmed) << c.name;

    ASSERT_EQ(host->requests.size(), 1u) << c.name;
    const DialogRequest &request = host->requests.front();
    EXPECT_EQ(request.title, QString()) << c.name;
    EXPECT_EQ(request.content, QStringLiteral("Are you sure want to sign out?")) << c.name;
    EXPECT_EQ(request.commands, (QList<QString>{QStringLiteral("Sign out"), QStringLiteral("Cancel")}))
        << c.name;
    EXPECT_EQ(request.defaultCommand, 0) << c.name;
    EXPECT_EQ(request.cancelCommand, 1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Answers, AskForLogoutTest,
                         ::testing::Values(LogoutCase{"Enter", Answer::Enter, true},
                                           LogoutCase{"Escape", Answer::Escape, false},
                                           LogoutCase{"SignOutButton", Answer::FirstButton, true},
                                           LogoutCase{"CancelButton", Answer::SecondButton, false}),
                         [](const auto &info) { return info.param.name; });

class CustomFailure : public std::exception {
public:
    const char *what() const noexcept override { return "Package update failed: 0x80073CF3"; }
};

struct ErrorCase {
    std::string name;
    std::exception_ptr error;
    QString content;
};

void PrintTo(const ErrorCase &c, std::ostream *os) {
    *os << c.name;
}

class DisplayExceptionTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(DisplayExceptionTest, ShowsTheMessageUnderError) {
    const ErrorCase &c = GetParam();
    auto host = std::make_shared<FakeDialogHost>(Answer::Enter);
    UserMessageService service(host);

    test::WaitFor(service.DisplayExceptionAsync(c.error));

    ASSERT_EQ(host->requests.size(), 1u) << c.name;
    const DialogRequest &request = host->requests.front();
    EXPECT_EQ(request.title, QStringLiteral("Error")) << c.name;
    EXPECT_EQ(request.content, c.content) << c.name;
    EXPECT_EQ(request.commands, QList<QString>{QStringLiteral("OK")}) << c.name;
    EXPECT_EQ(request.defaultCommand, 0) << c.name;
}

TEST(DisplayExceptionTest, ClosesWithEnterEscapeOrItsButton) {
    const struct {
        const char *name;
        Answer answer;
    } cases[] = {{"Enter", Answer::Enter}, {"Escape", Answer::Escape}, {"OK button", Answer::FirstButton}};
    for (const auto &c : cases) {
        auto host = std::make_shared<FakeDialogHost>(c.answer);
        UserMessageService service(host);
        test::WaitFor(service.DisplayExceptionAsync(std::make_exception_ptr(std::runtime_error("x"))));
        ASSERT_EQ(host->requests.size(), 1u) << c.name;
        EXPECT_EQ(host->requests.front().cancelCommand, 0) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, DisplayExceptionTest,
    ::testing::Values(
        ErrorCase{"RuntimeError", std::make_exception_ptr(std::runtime_error("Server is unreachable")),
                  QStringLiteral("Server is unreachable")},
        ErrorCase{"OwnExceptionType", std::make_exception_ptr(CustomFailure()),
                  QStringLiteral("Package update failed: 0x80073CF3")},
        ErrorCase{"Utf8Message", std::make_exception_ptr(std::runtime_error("Datei „x“ fehlt")),
                  QStringLiteral("Datei „x“ fehlt")},
        ErrorCase{"NotAnException", std::make_exception_ptr(42), QStringLiteral("Unknown error")},
        ErrorCase{"NoException", std::exception_ptr(), QStringLiteral("Unknown error")}),
    [](const auto &info) { return info.param.name; });

QCoro::Task<> MarkDone(QCoro::Task<> task, bool *done) {
    co_await std::move(task);
    *done = true;
}

TEST(DisplayExceptionTest, CompletesOnlyOnceTheDialogIsClosed) {
    auto host = std::make_shared<FakeDialogHost>(Answer::Enter, false);
    UserMessageService service(host);
    bool done = false;
    auto waiting =
        MarkDone(service.DisplayExceptionAsync(std::make_exception_ptr(std::runtime_error("x"))), &done);

    QCoreApplication::processEvents();
    EXPECT_FALSE(done);
    host->Close();
    EXPECT_TRUE(test::WaitUntil([&] { return done; }));
}

TEST(UserMessageServiceTest, RefusesAMissingDialogHost) {
    EXPECT_THROW(UserMessageService(nullptr), std::invalid_argument);
}

} // namespace
} // namespace brivan::app

#include "UserMessageServiceTest.moc"
