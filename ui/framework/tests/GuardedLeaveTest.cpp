/*
 * Checks that a page can hold back a navigation, ask the user in a dialog and repeat the
 * navigation after a "Yes". The page cancels each attempt at once while it is busy, and a
 * coroutine waits for the answer and then calls the frame again. The fixture puts its dialog host
 * into a file-wide pointer before it shows the page, because the page is created from QML and has
 * to find the host by itself.
 */
#include "QmlFixture.h"
#include "TestWait.h"

#include "core/Spawn.h"
#include "dialogs/DialogHost.h"
#include "pages/Page.h"

#include <QPointer>
#include <QSignalSpy>

using brivan::app::NavigationMode;
using brivan::test::WaitUntil;

namespace brivan::ui::test {
namespace {

// Set for the lifetime of one fixture; a busy page must not be left outside it, since AskToLeave
// uses the pointer unchecked.
DialogHost *dialogs = nullptr;

// A page written in C++ that guards a running operation the way a long upload does: leaving asks
// first, and only "Yes" stops the work and repeats the navigation that was held back.
class GuardedPage : public Page {
    Q_OBJECT

public:
    bool m_busy = true;
    int m_keyUps = 0;

protected:
    void OnNavigatedTo(const QVariant &parameter, NavigationMode mode) override {
        // With the page as context object, the connection ends when the page is destroyed.
        connect(View(), &ApplicationView::keyUp, this, [this] { ++m_keyUps; });
        Page::OnNavigatedTo(parameter, mode);
    }

    void OnNavigatingFrom(NavigatingCancelEventArgs &args) override {
        Page::OnNavigatingFrom(args);
        if (!m_busy) {
            return;
        }
        // The frame needs its answer before this method returns, so the attempt is refused
        // whatever the user will say. The question runs on its own afterwards.
        args.SetCancel(true);
        Spawn(AskToLeave(args.NavigationMode(), args.SourcePageType()));
    }

private:
    // The target is taken by value: it is used after the wait, when a reference into the event
    // arguments could be dangling.
    QCoro::Task<> AskToLeave(NavigationMode mode, QString target) {
        // The page may be deleted while the dialog is open, so no member is touched after the wait
        // until this pointer has been checked.
        QPointer<GuardedPage> self(this);
        app::DialogRequest request{"Cancel upload?", "Leave the page?", {"Yes", "No"}, 0, 1};
        const int answer = co_await dialogs->ShowDialog(std::move(request));
        // The answer is the index of the chosen command: 0 is "Yes", and anything else keeps the
        // page.
        if (!self || answer != 0) {
            co_return;
        }
        // Must come before the navigation, or OnNavigatingFrom would cancel the repeated attempt
        // and ask again.
        m_busy = false;
        // Going back is repeated as such, so the earlier page gets its own parameter and the Back
        // mode. Other navigations are repeated by type name alone, which drops their parameter.
        if (mode == NavigationMode::Back) {
            GetFrame()->GoBack();
        } else {
            GetFrame()->Navigate(target);
        }
    }
};

class GuardedLeaveTest : public QmlFixture {
protected:
    GuardedLeaveTest() {
        // The fixture is built anew for each test, but the static makes the type registration
        // happen once per process.
        static const bool registered = [] {
            qmlRegisterType<GuardedPage>("BrivanTest", 1, 0, "GuardedPage");
            return true;
        }();
        (void)registered;
        dialogs = &m_host;
        RegisterPage("Views.Artboards", "RecordingPage.qml");
        RegisterPage("Views.Library", "RecordingPage.qml");
        RegisterPage("Views.Upload", "GuardedPage.qml");
        EXPECT_TRUE(m_frame->Navigate("Views.Artboards", "project"));
        EXPECT_TRUE(m_frame->Navigate("Views.Upload", "request"));
        // Null if either navigation failed or another page is shown; the first test checks this
        // before using it.
        m_page = qobject_cast<GuardedPage *>(m_frame->Content());
    }
    ~GuardedLeaveTest() override { dialogs = nullptr; }

    DialogHost m_host{m_window, m_engine};
    QPointer<GuardedPage> m_page;
};

TEST_F(GuardedLeaveTest, LeavingAsksAndOnlyYesRepeatsTheHeldNavigation) {
    struct Case {
        const char *name;
        std::function<void(Frame &)> leave;
        std::function<void()> answer;
        bool leaves;
        QString shownAfter;
    };
    // Returns a function so that the button is looked up when the case runs; no dialog is open yet
    // while the table is built.
    const auto click = [this](const char *name) {
        return [this, name] { Click(FindItem(m_window.contentItem(), name)); };
    };
    // "Yes" comes last because it leaves the page. The two refusals before it keep the page busy,
    // so the next case is asked again.
    const Case cases[] = {
        {"back, then No", [](Frame &f) { f.GoBack(); }, click("dialogCommand1"), false, "Views.Upload"},
        {"shell entry, then Escape", [](Frame &f) { f.Navigate("Views.Library"); },
         [this] { QTest::keyClick(&m_window, Qt::Key_Escape); }, false, "Views.Upload"},
        {"back, then Yes", [](Frame &f) { f.GoBack(); }, click("dialogCommand0"), true, "Views.Artboards"},
    };
    ASSERT_NE(m_page, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.leave(*m_frame);
        EXPECT_EQ(m_frame->CurrentPageType(), "Views.Upload") << "nothing leaves before the answer";
        ASSERT_TRUE(m_host.IsOpen());
        c.answer();
        ASSERT_TRUE(WaitUntil([&] { return !m_host.IsOpen(); }));
        // Lets events still queued after the closing take effect, so that a late navigation or key
        // would be seen by the checks.
        QCoreApplication::processEvents();
        EXPECT_EQ(m_frame->CurrentPageType(), c.shownAfter);
        if (!c.leaves) {
            EXPECT_EQ(m_frame->Content(), m_page.data());
            EXPECT_EQ(m_page->m_keyUps, 0) << "the Escape that closed the dialog reached the page";
        }
    }
    // "project" is what the page was first opened with, so the repeated step back took it from the
    // stack.
    EXPECT_EQ(m_frame->Content()->property("modeSeen").toInt(), static_cast<int>(NavigationMode::Back));
    EXPECT_EQ(m_frame->Content()->property("parameterSeen").toString(), "project");
}

TEST_F(GuardedLeaveTest, YesForAShellEntryGoesThereWithoutParameter) {
    // This call is only held back; the click on "Yes" causes the navigation that counts.
    m_frame->Navigate("Views.Library", "ignored");
    Click(FindItem(m_window.contentItem(), "dialogCommand0"));
    ASSERT_TRUE(WaitUntil([&] { return m_frame->CurrentPageType() == "Views.Library"; }));
    EXPECT_EQ(m_frame->Content()->property("modeSeen").toInt(), static_cast<int>(NavigationMode::New));
    // An invalid value means no parameter at all, not an empty text.
    EXPECT_FALSE(m_frame->Content()->property("parameterSeen").isValid());
    QStringList back;
    for (const auto &entry : m_frame->BackStack()) {
        back.append(entry.pageType);
    }
    // The guarded page is on the stack once: the attempt that was held back added no entry.
    EXPECT_EQ(back, (QStringList{"Views.Artboards", "Views.Upload"}));
}

} // namespace
} // namespace brivan::ui::test

#include "GuardedLeaveTest.moc"
