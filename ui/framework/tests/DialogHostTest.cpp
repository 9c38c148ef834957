/*
 * Shows dialogs over a window, answers them by mouse and keyboard, and checks whether input ends
 * at the dialog, at the next one or at the page behind. ShowDialog gives a task that completes
 * with the index of the chosen command; a test keeps it, sends input, then takes the answer with
 * WaitFor. ModalDialogTest adds a page that competes for focus, keys and clicks, while the
 * lifetime tests build their own window and host to destroy one before the other. Before claiming
 * that input did nothing, several tests process the pending events.
 */
#include "QmlFixture.h"
#include "TestWait.h"

#include "dialogs/DialogHost.h"
#include "pages/Page.h"
#include "window/ApplicationView.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QtQuickTest/quicktest.h>

#include <functional>
#include <optional>
#include <stdexcept>

using brivan::app::DialogRequest;
using brivan::test::WaitFor;
using brivan::test::WaitUntil;

namespace brivan::ui::test {
namespace {

class DialogHostTest : public QmlFixture {
protected:
    // Searches from the window's content item, because a dialog shows even when no page is open.
    QString Shown(const char *part) {
        return FindItem(m_window.contentItem(), part)->property("text").toString();
    }
    bool OverlayVisible() { return FindItem(m_window.contentItem(), "dialogOverlay")->isVisible(); }

    // A member of the derived class, so it is built after the fixture's window and engine and
    // destroyed before them.
    DialogHost m_host{m_window, m_engine};
};

// Commands are known by their position: 0 is Yes and 1 is No. An unset default leaves Enter
// without an answer, an unset cancel command does the same for Escape.
DialogRequest Ask(QString title, std::optional<int> defaultCommand, std::optional<int> cancelCommand) {
    return {std::move(title), "Do you want to go on?", {"Yes", "No"}, defaultCommand, cancelCommand};
}

TEST_F(DialogHostTest, ASecondDialogWaitsForTheFirstToBeAnswered) {
    // Both dialogs are asked for before either is awaited. The first shows at once, as its title
    // is read without running the event loop.
    auto first = m_host.ShowDialog(Ask("First", 0, 1));
    auto second = m_host.ShowDialog(Ask("Second", 0, 1));
    EXPECT_EQ(Shown("dialogTitle"), "First");
    EXPECT_EQ(Shown("dialogContent"), "Do you want to go on?");
    EXPECT_EQ(Shown("dialogCommand0"), "Yes");

    Click(FindItem(m_window.contentItem(), "dialogCommand1"));
    // The second dialog must be on show by the time the first answer has arrived.
    EXPECT_EQ(WaitFor(std::move(first)), 1);
    EXPECT_EQ(Shown("dialogTitle"), "Second");
    EXPECT_TRUE(m_host.IsOpen());

    Click(FindItem(m_window.contentItem(), "dialogCommand0"));
    EXPECT_EQ(WaitFor(std::move(second)), 0);
    EXPECT_FALSE(m_host.IsOpen());
    EXPECT_FALSE(OverlayVisible());
}

TEST_F(DialogHostTest, EnterAndEscapeAnswerOnlyWithTheCommandsTheDialogDeclares) {
    struct Case {
        const char *name;
        std::optional<int> defaultCommand;
        std::optional<int> cancelCommand;
        Qt::Key key;
        // Empty where the key must leave the dialog open.
        std::optional<int> answer;
    };
    const Case cases[] = {
        {"Enter chooses the default", 0, 1, Qt::Key_Return, 0},
        {"keypad Enter chooses the default", 1, std::nullopt, Qt::Key_Enter, 1},
        {"Escape chooses the cancel command", 0, 1, Qt::Key_Escape, 1},
        {"Escape without a cancel command", 0, std::nullopt, Qt::Key_Escape, std::nullopt},
        {"Enter without a default command", std::nullopt, 1, Qt::Key_Return, std::nullopt},
        {"other keys", 0, 1, Qt::Key_A, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = m_host.ShowDialog(Ask(c.name, c.defaultCommand, c.cancelCommand));
        QTest::keyClick(&m_window, c.key);
        if (c.answer) {
            EXPECT_EQ(WaitFor(std::move(dialog)), *c.answer);
        } else {
            // Lets an answer given by mistake take effect before the dialog is checked.
            QCoreApplication::processEvents();
            EXPECT_TRUE(m_host.IsOpen()) << "the key answered a dialog that does not declare it";
            // Also closes the dialog, which would otherwise keep the next case's dialog waiting
            // behind it.
            Click(FindItem(m_window.contentItem(), "dialogCommand1"));
            EXPECT_EQ(WaitFor(std::move(dialog)), 1) << "only its buttons answer it";
        }
    }
}

TEST_F(DialogHostTest, KeysForADialogNeverReachTheWindowHandlers) {
    ApplicationView *view = ApplicationView::ForWindow(&m_window);
    QSignalSpy keyUps(view, &ApplicationView::keyUp);
    QSignalSpy accelerators(view, &ApplicationView::acceleratorKeyActivated);

    auto closable = m_host.ShowDialog(Ask("Closable", 0, 1));
    // The press already answers the dialog, so the release of this click arrives with no dialog
    // open and must still be kept from the window.
    QTest::keyClick(&m_window, Qt::Key_Escape);
    EXPECT_EQ(WaitFor(std::move(closable)), 1);

    auto unclosable = m_host.ShowDialog(Ask("Unclosable", 0, std::nullopt));
    // Escape closes nothing here, yet it belongs to the dialog and must not be passed on.
    QTest::keyClick(&m_window, Qt::Key_Escape);
    // Press and release are sent apart, with the answer taken in between, so the release surely
    // comes after the dialog is gone.
    QTest::keyPress(&m_window, Qt::Key_Return);
    EXPECT_EQ(WaitFor(std::move(unclosable)), 0);
    QTest::keyRelease(&m_window, Qt::Key_Return);
    EXPECT_EQ(keyUps.count(), 0);
    EXPECT_EQ(accelerators.count(), 0);

    // Shows that the spies do hear a key, without which the zero counts above would prove little.
    QTest::keyClick(&m_window, Qt::Key_Escape);
    EXPECT_EQ(keyUps.count(), 1) << "with no dialog open, Escape reaches the window again";
}

// A key held down after it closed a dialog repeats as pairs of release and press before its own
// release; none of them reaches the page behind the dialog.
TEST_F(DialogHostTest, AKeyHeldAfterItClosedADialogNeverReachesTheWindowHandlers) {
    ApplicationView *view = ApplicationView::ForWindow(&m_window);
    QSignalSpy keyUps(view, &ApplicationView::keyUp);
    QSignalSpy accelerators(view, &ApplicationView::acceleratorKeyActivated);
    // QTest's key functions offer no auto-repeat flag, so the events are built by hand.
    const auto send = [this](QEvent::Type type, int key, bool autoRepeat) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(&m_window, &event);
    };
    const struct {
        const char *name;
        int key;
        int answer;
    } cases[] = {{"held Escape", Qt::Key_Escape, 1}, {"held Enter", Qt::Key_Return, 0}};
    for (const auto &c : cases) {
        auto dialog = m_host.ShowDialog(Ask(c.name, 0, 1));
        send(QEvent::KeyPress, c.key, false);
        EXPECT_EQ(WaitFor(std::move(dialog)), c.answer) << c.name;
        // Three repeats make six events before the real release. The spies are not cleared between
        // the cases, so the counts cover all that was sent so far.
        for (int i = 0; i < 3; ++i) {
            send(QEvent::KeyRelease, c.key, true);
            send(QEvent::KeyPress, c.key, true);
        }
        send(QEvent::KeyRelease, c.key, false);
        EXPECT_EQ(keyUps.count(), 0) << c.name;
        EXPECT_EQ(accelerators.count(), 0) << c.name;
    }
}

TEST_F(DialogHostTest, DialogsThatCannotBeAnsweredAreRefused) {
    // There must be at least one command, and the default and cancel commands must be among them.
    // With "OK" alone only 0 is valid: 1 is just past the end and -1 just before the start.
    const std::pair<const char *, DialogRequest> cases[] = {
        {"no commands", {"Title", "Text", {}, std::nullopt, std::nullopt}},
        {"default outside", {"Title", "Text", {"OK"}, 1, std::nullopt}},
        {"cancel outside", {"Title", "Text", {"OK"}, 0, -1}},
    };
    for (const auto &[name, request] : cases) {
        SCOPED_TRACE(name);
        // Passes whether the exception leaves the call itself or comes out of the awaited task.
        EXPECT_THROW(WaitFor(m_host.ShowDialog(request)), std::invalid_argument);
        // A refused request must not stay behind, or the next dialog would wait for it.
        EXPECT_FALSE(m_host.IsOpen());
    }
}

// Puts a page behind the dialog that has a search field, a button, a shortcut, a menu and a popup.
// The page counts what reaches it in its own properties, so input that slips past the dialog shows
// up as a number or as text.
class ModalDialogTest : public DialogHostTest {
protected:
    ModalDialogTest() {
        RegisterPage("Views.Busy", "BusyPage.qml");
        EXPECT_TRUE(m_frame->Navigate("Views.Busy"));
        m_page = m_frame->Content();
    }
    QQuickItem *Part(const char *name) { return FindItem(m_window.contentItem(), name); }
    void Type(const std::string &text) {
        // Each character is a press and release of its own, delivered to whatever has the focus at
        // that moment.
        for (char key : text) {
            QTest::keyClick(&m_window, key);
        }
    }
    bool DialogHasFocus() {
        QQuickItem *overlay = Part("dialogOverlay");
        QQuickItem *focused = m_window.activeFocusItem();
        // An item is not its own ancestor, so focus on the overlay itself needs the separate
        // comparison.
        return focused == overlay || overlay->isAncestorOf(focused);
    }

    Page *m_page = nullptr;
};

TEST_F(ModalDialogTest, TabTypingAndShortcutsStayInsideTheDialog) {
    QQuickItem *search = Part("search");
    // The field must have the focus beforehand, or its return after the dialog would show nothing.
    ASSERT_EQ(m_window.activeFocusItem(), search);
    auto dialog = m_host.ShowDialog(Ask("Modal", 0, 1));
    ASSERT_TRUE(DialogHasFocus());

    QSet<QQuickItem *> visited;
    // Five steps over two buttons go round more than twice, so a way out of the dialog at either
    // end would be met.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(&m_window, Qt::Key_Tab);
        EXPECT_TRUE(DialogHasFocus()) << "after Tab " << i + 1;
        visited.insert(m_window.activeFocusItem());
    }
    EXPECT_EQ(visited, (QSet<QQuickItem *>{Part("dialogCommand0"), Part("dialogCommand1")}))
        << "Tab goes round the dialog's buttons";
    QTest::keyClick(&m_window, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(DialogHasFocus());
    // Letters only, since a space would press the focused button and answer the dialog.
    Type("typed");
    QTest::keyClick(&m_window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(search->property("text").toString(), "");
    EXPECT_EQ(m_page->property("shortcuts").toInt(), 0);

    // A part of the page that takes the focus meanwhile gets it only after the dialog.
    search->forceActiveFocus();
    EXPECT_TRUE(DialogHasFocus());
    QTest::keyClick(&m_window, Qt::Key_Escape);
    EXPECT_EQ(WaitFor(std::move(dialog)), 1);
    EXPECT_EQ(m_window.activeFocusItem(), search);
    // The same kind of typing and the same shortcut now count, which shows that the dialog held
    // them back and not the page.
    Type("ok");
    QTest::keyClick(&m_window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(search->property("text").toString(), "ok");
    EXPECT_EQ(m_page->property("shortcuts").toInt(), 1);
}

// The repeats of a key held since the dialog was open belong to that key, not to the page the
// dialog gave the focus back to.
TEST_F(ModalDialogTest, AKeyHeldSinceADialogWasOpenNeverReachesThePage) {
    // Carries the text as well as the key, because a text field inserts the text of the event and
    // not its key code.
    const auto send = [this](QEvent::Type type, int key, const QString &text, bool autoRepeat) {
        QKeyEvent event(type, key, Qt::NoModifier, text, autoRepeat);
        QCoreApplication::sendEvent(&m_window, &event);
    };
    QQuickItem *search = Part("search");
    const struct {
        const char *name;
        int key;
        QString text;
        // What answers the dialog once the key is down: nothing more for Enter, whose press does
        // it, and a click for the letter.
        std::function<void()> answer;
    } cases[] = {
        {"Enter that answered it", Qt::Key_Return, "\r", [] {}},
        {"a letter held while a click answered it", Qt::Key_A, "a",
         [this] { Click(Part("dialogCommand0")); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = m_host.ShowDialog(Ask(c.name, 0, 1));
        send(QEvent::KeyPress, c.key, c.text, false);
        c.answer();
        EXPECT_EQ(WaitFor(std::move(dialog)), 0);
        // If the focus were elsewhere, the repeats would miss the field anyway and the checks
        // below would pass for the wrong reason.
        ASSERT_EQ(m_window.activeFocusItem(), search);
        for (int i = 0; i < 3; ++i) {
            send(QEvent::KeyRelease, c.key, c.text, true);
            send(QEvent::KeyPress, c.key, c.text, true);
        }
        send(QEvent::KeyRelease, c.key, c.text, false);
        // Each check catches one of the cases: a stray Enter would count as accepted, a stray
        // letter would appear in the field.
        EXPECT_EQ(m_page->property("accepted").toInt(), 0);
        EXPECT_EQ(search->property("text").toString(), "");
    }
    QTest::keyClick(&m_window, Qt::Key_A);
    QTest::keyClick(&m_window, Qt::Key_Return);
    EXPECT_EQ(search->property("text").toString(), "a") << "a key pressed anew reaches the page";
    EXPECT_EQ(m_page->property("accepted").toInt(), 1);
}

TEST_F(ModalDialogTest, SpaceOnAFocusedButtonAnswersWithIt) {
    auto dialog = m_host.ShowDialog(Ask("Modal", 0, 1));
    QTest::keyClick(&m_window, Qt::Key_Tab);
    QTest::keyClick(&m_window, Qt::Key_Tab);
    // The test does not fix which button two Tabs lead to; it reads which one has the focus and
    // expects that index as the answer.
    const int focused = m_window.activeFocusItem() == Part("dialogCommand1") ? 1 : 0;
    QTest::keyClick(&m_window, Qt::Key_Space);
    EXPECT_EQ(WaitFor(std::move(dialog)), focused);
}

TEST_F(ModalDialogTest, PopupsOfThePageAreClosedOrBelowTheDialogAndTakeNoClick) {
    QMetaObject::invokeMethod(m_page, "openMenu");
    ASSERT_TRUE(WaitUntil([&] {
        return Part("menu") == nullptr || m_page->findChild<QObject *>("menu")->property("opened").toBool();
    }));
    auto dialog = m_host.ShowDialog(Ask("Modal", 0, 1));
    // A menu or popup is an object and not an item, so it is looked up in the object tree, where
    // it is found even while closed.
    QObject *menu = m_page->findChild<QObject *>("menu");
    EXPECT_TRUE(WaitUntil([&] { return !menu->property("visible").toBool(); })) << "a menu open before";

    // Opened while the dialog is up: the popup may open, but it must take neither the focus nor
    // the click that follows.
    QMetaObject::invokeMethod(m_page, "openPopup");
    QObject *popup = m_page->findChild<QObject *>("popup");
    ASSERT_TRUE(WaitUntil([&] { return popup->property("opened").toBool(); }));
    EXPECT_TRUE(DialogHasFocus()) << "a popup opened meanwhile";
    Click(Part("dialogCommand0"));
    EXPECT_EQ(WaitFor(std::move(dialog)), 0);
    EXPECT_EQ(m_page->property("clicks").toInt(), 0) << "the popup below took the click";
    EXPECT_EQ(m_page->property("menuChoices").toInt(), 0);
}

TEST_F(ModalDialogTest, AMenuThatHadTheFocusLeavesItNeitherOnTheClosedDialogNorInTheMenu) {
    QMetaObject::invokeMethod(m_page, "openMenu");
    QObject *menu = m_page->findChild<QObject *>("menu");
    ASSERT_TRUE(WaitUntil([&] { return menu->property("opened").toBool(); }));
    // The dialog must find the focus in the menu, which it then closes, so it cannot simply give
    // the focus back to where it was.
    ASSERT_NE(m_window.activeFocusItem(), Part("search")) << "the menu has the focus";

    auto dialog = m_host.ShowDialog(Ask("Modal", 0, 1));
    ASSERT_TRUE(WaitUntil([&] { return !menu->property("visible").toBool(); }));
    QTest::keyClick(&m_window, Qt::Key_Return);
    EXPECT_EQ(WaitFor(std::move(dialog)), 0);
    // No particular item is expected, only that there is one, that it is visible and that it lies
    // outside the dialog.
    QQuickItem *focused = m_window.activeFocusItem();
    ASSERT_NE(focused, nullptr);
    EXPECT_FALSE(DialogHasFocus()) << "the hidden dialog kept the focus";
    EXPECT_TRUE(focused->isVisible()) << "the focus went to a hidden item";

    // Where a closed menu leaves it, as without a dialog: Tab reaches the page.
    QTest::keyClick(&m_window, Qt::Key_Tab);
    // The text lands in the field only if the single Tab above took the focus there.
    Type("ok");
    EXPECT_EQ(Part("search")->property("text").toString(), "ok");
}

TEST_F(ModalDialogTest, AClickThatBeganBeforeADialogAnswersNeitherItNorTheNext) {
    auto first = m_host.ShowDialog(Ask("First", 0, 1));
    auto second = m_host.ShowDialog(Ask("Second", 0, 1));
    // The button's position is read next and is right only after layout. The point is computed
    // once and used for all three dialogs, so their Yes buttons have to lie at the same place.
    ASSERT_TRUE(QQuickTest::qWaitForPolish(&m_window));
    QQuickItem *yes = Part("dialogCommand0");
    const QPoint onYes = yes->mapToScene(QPointF(yes->width() / 2, yes->height() / 2)).toPoint();

    // The first half answers the first dialog; the second half falls on the same point, where the
    // next dialog now has its Yes button.
    QTest::mouseDClick(&m_window, Qt::LeftButton, {}, onYes);
    EXPECT_EQ(WaitFor(std::move(first)), 0);
    QCoreApplication::processEvents();
    ASSERT_TRUE(m_host.IsOpen()) << "the second click of the double-click answered the next dialog";
    EXPECT_EQ(Shown("dialogTitle"), "Second");

    QTest::mouseClick(&m_window, Qt::LeftButton, {}, onYes);
    EXPECT_EQ(WaitFor(std::move(second)), 0) << "a click of its own answers it";

    // A press on the page held while a dialog appears, released over its button.
    QQuickItem *pageButton = Part("pageButton");
    QTest::mousePress(
        &m_window, Qt::LeftButton, {},
        pageButton->mapToScene(QPointF(pageButton->width() / 2, pageButton->height() / 2)).toPoint());
    auto third = m_host.ShowDialog(Ask("Third", 0, 1));
    // Only the release falls on Yes. Its press belongs to the page, so it must complete a click
    // neither on the dialog's button nor on the page's.
    QTest::mouseRelease(&m_window, Qt::LeftButton, {}, onYes);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_host.IsOpen());
    EXPECT_EQ(m_page->property("clicks").toInt(), 0) << "the held press ended as a click behind the dialog";
    // A press and release that both fall on the dialog answer it, so the dropped release has not
    // left it deaf.
    QTest::mouseClick(&m_window, Qt::LeftButton, {}, onYes);
    EXPECT_EQ(WaitFor(std::move(third)), 0);
}

TEST(DialogHostLifetimeTest, ADialogAskedForAfterItsWindowIsGoneFails) {
    WarningTrap warnings;
    QQmlEngine engine;
    // Held by a unique_ptr so that the window can go while the host, which was given a reference
    // to it, lives on.
    auto window = std::make_unique<QQuickWindow>();
    DialogHost host(*window, engine);
    auto open = host.ShowDialog(Ask("Open", 0, 1));
    window.reset();
    // The open dialog can no longer be answered, so its task has to fail; if it stayed pending,
    // the caller would never go on.
    EXPECT_THROW(WaitFor(std::move(open)), std::runtime_error);
    EXPECT_FALSE(host.IsOpen());
    // Fails with runtime_error, unlike a request that is wrong in itself, which gives
    // invalid_argument.
    EXPECT_THROW(WaitFor(host.ShowDialog(Ask("Late", 0, 1))), std::runtime_error);
    EXPECT_TRUE(warnings.Take().isEmpty());
}

TEST(DialogHostLifetimeTest, DialogsStillWaitingFailWhenTheHostGoesAway) {
    WarningTrap warnings;
    QQmlEngine engine;
    QQuickWindow window;
    auto host = std::make_unique<DialogHost>(window, engine);
    auto open = host->ShowDialog(Ask("Open", 0, 1));
    auto waiting = host->ShowDialog(Ask("Waiting", 0, 1));
    // Ends both the dialog on show and the one queued behind it, though the window is still there;
    // each caller gets its own failure.
    host.reset();
    EXPECT_THROW(WaitFor(std::move(open)), std::runtime_error);
    EXPECT_THROW(WaitFor(std::move(waiting)), std::runtime_error);
    EXPECT_TRUE(warnings.Take().isEmpty());
}

} // namespace
} // namespace brivan::ui::test
