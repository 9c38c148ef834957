/*
 * Drives the sign-out question and the error dialog through a real window with key presses and
 * button clicks. Each case opens a dialog through the service, reads its texts from the item tree,
 * answers it, and only then waits for the pending result. The texts are read before any wait, so a
 * dialog has to be on screen by the time the service call returns.
 */
#include "QmlFixture.h"
#include "TestWait.h"

#include "dialogs/DialogHost.h"
#include "messages/UserMessageService.h"

#include <functional>
#include <stdexcept>

using brivan::test::WaitFor;

namespace brivan::ui::test {
namespace {

// The two dialogs of the application on the real dialog host, answered the ways a user answers.
class UserMessagesTest : public QmlFixture {
protected:
    std::function<void()> Press(Qt::Key key) {
        return [this, key] { QTest::keyClick(&m_window, key); };
    }
    std::function<void()> Click(const char *command) {
        // The item is looked up when the answer runs, because the case tables are built before any
        // dialog is open. Only the pointer is captured, so pass a string literal.
        return [this, command] { QmlFixture::Click(FindItem(m_window.contentItem(), command)); };
    }
    QString Shown(const char *part) {
        QQuickItem *item = FindItem(m_window.contentItem(), part);
        // A missing item yields "(none)", so the comparison fails with a readable text instead of
        // dereferencing null.
        return item ? item->property("text").toString() : QStringLiteral("(none)");
    }

    // Declared before m_service, whose initializer copies this pointer; members are initialized in
    // declaration order.
    std::shared_ptr<DialogHost> m_host = std::make_shared<DialogHost>(m_window, m_engine);
    app::UserMessageService m_service{m_host};
};

TEST_F(UserMessagesTest, SignOutIsConfirmedByEnterOrItsButtonAndRefusedByEscapeOrCancel) {
    const struct {
        const char *name;
        std::function<void()> answer;
        bool confirmed;
    } cases[] = {
        {"Enter", Press(Qt::Key_Return), true},
        {"Escape", Press(Qt::Key_Escape), false},
        {"Sign out", Click("dialogCommand0"), true},
        {"Cancel", Click("dialogCommand1"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto asked = m_service.AskForLogout();
        EXPECT_EQ(Shown("dialogContent"), "Are you sure want to sign out?");
        EXPECT_EQ(Shown("dialogCommand0"), "Sign out");
        EXPECT_EQ(Shown("dialogCommand1"), "Cancel");
        c.answer();
        EXPECT_EQ(WaitFor(std::move(asked)), c.confirmed);
    }
}

TEST_F(UserMessagesTest, TheErrorDialogShowsTheMessageAndClosesWithEnterEscapeOrOk) {
    const struct {
        const char *name;
        std::function<void()> close;
    } cases[] = {
        {"Enter", Press(Qt::Key_Return)}, {"Escape", Press(Qt::Key_Escape)}, {"OK", Click("dialogCommand0")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto shown =
            m_service.DisplayExceptionAsync(std::make_exception_ptr(std::runtime_error("Disk is full")));
        EXPECT_EQ(Shown("dialogTitle"), "Error");
        EXPECT_EQ(Shown("dialogContent"), "Disk is full");
        EXPECT_EQ(Shown("dialogCommand0"), "OK");
        // Checked before the answer, so a dialog that closed by itself cannot pass as closed by
        // the user.
        ASSERT_TRUE(m_host->IsOpen()) << "completes only once closed";
        c.close();
        WaitFor(std::move(shown));
        EXPECT_FALSE(m_host->IsOpen());
    }
}

} // namespace
} // namespace brivan::ui::test
