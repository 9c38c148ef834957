/*
 * Checks the dialogs that UserMessageService asks for and how it reads the answers. A scripted
 * host stands behind the service, stores each request and returns a fixed command index. The tests
 * run the service's coroutine to its end and then inspect the stored request or the returned
 * value. They cover the sign-out question, the error dialog for several kinds of exception, and
 * construction without a host.
 */
#include "messages/UserMessageService.h"

#include "NamedCase.h"
#include "TestWait.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace brivan::app {
namespace {

// Stands in for the window's dialogs: keeps every request and answers with the command index the
// test gives. Which key or button leads to which index is the dialog host's, tested with it.
class ScriptedDialogHost : public IDialogHost {
public:
    explicit ScriptedDialogHost(int answer) : m_answer(answer) {}

    QCoro::Task<int> ShowDialog(DialogRequest request) override {
        requests.push_back(request);
        co_return m_answer;
    }

    std::vector<DialogRequest> requests;

private:
    int m_answer;
};

TEST(AskForLogoutTest, AsksWithSignOutAsDefaultAndCancelAsCancelCommand) {
    auto host = std::make_shared<ScriptedDialogHost>(0);
    UserMessageService service(host);
    test::WaitFor(service.AskForLogout());

    ASSERT_EQ(host->requests.size(), 1u);
    const DialogRequest &request = host->requests.front();
    // A null and an empty QString compare equal, so either would pass as the missing title.
    EXPECT_EQ(request.title, QString());
    EXPECT_EQ(request.content, QStringLiteral("Are you sure want to sign out?"));
    // The position in this list is the command's index: 0 is "Sign out" and 1 is "Cancel". The
    // default and cancel commands below and the host's answer all refer to it, so a change of
    // order has to be carried through to each of them.
    EXPECT_EQ(request.commands, (QList<QString>{QStringLiteral("Sign out"), QStringLiteral("Cancel")}));
    EXPECT_EQ(request.defaultCommand, 0) << "Enter signs out";
    EXPECT_EQ(request.cancelCommand, 1) << "Escape cancels";
}

TEST(AskForLogoutTest, ConfirmsOnlyWhenSignOutWasChosen) {
    // Each answer gets a service and host of its own. Index 0, "Sign out", has to give true and
    // index 1, "Cancel", false.
    for (const auto &[answer, confirmed] : {std::pair{0, true}, {1, false}}) {
        UserMessageService service(std::make_shared<ScriptedDialogHost>(answer));
        EXPECT_EQ(test::WaitFor(service.AskForLogout()), confirmed) << "command " << answer;
    }
}

// Derives straight from std::exception, so its text is found only by code that catches the base
// class and calls the virtual what().
class CustomFailure : public std::exception {
public:
    const char *what() const noexcept override { return "Package update failed: 0x80073CF3"; }
};

struct ErrorCase : brivan::test::NamedCase {
    std::exception_ptr error;
    QString content;
};

class DisplayExceptionTest : public ::testing::TestWithParam<ErrorCase> {};

// With a single command, index 0 is both default and cancel, so either key closes the dialog.
TEST_P(DisplayExceptionTest, ShowsTheMessageUnderErrorWithOneCommandForEnterAndEscape) {
    const ErrorCase &c = GetParam();
    auto host = std::make_shared<ScriptedDialogHost>(0);
    UserMessageService service(host);

    test::WaitFor(service.DisplayExceptionAsync(c.error));

    // The request is read through front(), which needs at least one element, so a wrong number
    // must end the test here.
    ASSERT_EQ(host->requests.size(), 1u);
    const DialogRequest &request = host->requests.front();
    EXPECT_EQ(request.title, QStringLiteral("Error"));
    EXPECT_EQ(request.content, c.content);
    EXPECT_EQ(request.commands, QList<QString>{QStringLiteral("OK")});
    EXPECT_EQ(request.defaultCommand, 0);
    EXPECT_EQ(request.cancelCommand, 0);
}

// The first three cases carry a what() text, which must arrive unchanged, including the non-ASCII
// characters of the UTF-8 message. The last two have none: a thrown int is not a std::exception,
// and an empty exception_ptr holds nothing and must not be rethrown, as that is undefined. Both
// fall back to "Unknown error".
INSTANTIATE_TEST_SUITE_P(
    Failures, DisplayExceptionTest,
    ::testing::Values(ErrorCase{{"RuntimeError"},
                                std::make_exception_ptr(std::runtime_error("Server is unreachable")),
                                QStringLiteral("Server is unreachable")},
                      ErrorCase{{"OwnExceptionType"},
                                std::make_exception_ptr(CustomFailure()),
                                QStringLiteral("Package update failed: 0x80073CF3")},
                      ErrorCase{{"Utf8Message"},
                                std::make_exception_ptr(std::runtime_error("Datei „x“ fehlt")),
                                QStringLiteral("Datei „x“ fehlt")},
                      ErrorCase{
                          {"NotAnException"}, std::make_exception_ptr(42), QStringLiteral("Unknown error")},
                      ErrorCase{{"NoException"}, std::exception_ptr(), QStringLiteral("Unknown error")}),
    brivan::test::CaseName);

// A null host is refused on construction, so the mistake shows up there and not at the first
// dialog.
TEST(UserMessageServiceTest, RefusesAMissingDialogHost) {
    EXPECT_THROW(UserMessageService(nullptr), std::invalid_argument);
}

} // namespace
} // namespace brivan::app
