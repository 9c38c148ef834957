/*
 * Sends key, focus and close events to the fixture's window and checks what ApplicationView makes
 * of them: signals for keys, an answer to a back request, and a close held back until an
 * asynchronous handler decides. Most key events go through Send, which can mark auto-repeats and
 * lets a test leave out a release. One test loads a QML text field to check that handlers on an
 * item get the same codes. The moc file is included at the end because Gate, a class with signals,
 * is declared in this source file.
 */
#include "QmlFixture.h"
#include "ReportedFailures.h"
#include "TestWait.h"

#include "window/ApplicationView.h"

#include <QKeyEvent>
#include <QQmlComponent>
#include <QSignalSpy>

#include <QCoro/QCoroSignal>

#include <functional>

using brivan::test::WaitUntil;

namespace brivan::ui::test {
namespace {

class ApplicationViewTest : public QmlFixture {
protected:
    // The base fixture has already built m_window when this initializer runs.
    ApplicationView *m_view = ApplicationView::ForWindow(&m_window);
};

// What a handler saw of one key event, copied inside the handler so that a whole sequence can be
// compared at once.
struct Routed {
    KeyEventArgs::EventType type;
    int virtualKey;
    bool controlDown;
    bool operator==(const Routed &) const = default;
};

// GoogleTest picks this up when a comparison fails and prints "down 187 with Control" instead of
// raw bytes.
std::ostream &operator<<(std::ostream &out, const Routed &routed) {
    return out << (routed.type == KeyEventArgs::EventType::KeyUp ? "up " : "down ") << routed.virtualKey
               << (routed.controlDown ? " with Control" : "");
}

// Delivery is synchronous: the handlers have run when this returns, so the tests read their
// results without waiting.
void Send(QWindow &window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
    QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
    QCoreApplication::sendEvent(&window, &event);
}

TEST_F(ApplicationViewTest, KeysReachTheWindowHandlersOncePerPressAndReleaseWithTheirVirtualKey) {
    using Type = KeyEventArgs::EventType;
    struct Case {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        // Pairs of auto-repeated release and press sent between the real press and the real
        // release.
        int repeats;
        std::vector<Routed> accelerators;
    };
    // The two plus cases differ only in the keypad modifier, which alone turns 187 into 107.
    const Case cases[] = {
        {"Escape", Qt::Key_Escape, {}, 0, {{Type::KeyDown, 27, false}, {Type::KeyUp, 27, false}}},
        {"held Enter", Qt::Key_Return, {}, 3, {{Type::KeyDown, 13, false}, {Type::KeyUp, 13, false}}},
        {"Control with plus",
         Qt::Key_Plus,
         Qt::ControlModifier,
         0,
         {{Type::KeyDown, 187, true}, {Type::KeyUp, 187, true}}},
        {"keypad plus",
         Qt::Key_Plus,
         Qt::ControlModifier | Qt::KeypadModifier,
         0,
         {{Type::KeyDown, 107, true}, {Type::KeyUp, 107, true}}},
        {"main 0", Qt::Key_0, Qt::ControlModifier, 0, {{Type::KeyDown, 48, true}, {Type::KeyUp, 48, true}}},
        {"keypad 0",
         Qt::Key_0,
         Qt::KeypadModifier,
         0,
         {{Type::KeyDown, 96, false}, {Type::KeyUp, 96, false}}},
        {"held minus", Qt::Key_Minus, {}, 2, {{Type::KeyDown, 189, false}, {Type::KeyUp, 189, false}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Routed> accelerators;
        std::vector<int> keyUps;
        // Connected anew for each case because the lambdas refer to that case's local vectors;
        // without the disconnects below they would write to vectors that are gone.
        auto a = QObject::connect(m_view, &ApplicationView::acceleratorKeyActivated, [&](KeyEventArgs *args) {
            accelerators.push_back({args->Type(), args->VirtualKey(), args->ControlDown()});
        });
        auto u = QObject::connect(m_view, &ApplicationView::keyUp,
                                  [&](KeyEventArgs *args) { keyUps.push_back(args->VirtualKey()); });
        Send(m_window, QEvent::KeyPress, c.key, c.modifiers, false);
        // Held Enter sends 1 + 3 * 2 + 1 = 8 events, of which only the first and the last may be
        // heard.
        for (int i = 0; i < c.repeats; ++i) {
            Send(m_window, QEvent::KeyRelease, c.key, c.modifiers, true);
            Send(m_window, QEvent::KeyPress, c.key, c.modifiers, true);
        }
        Send(m_window, QEvent::KeyRelease, c.key, c.modifiers, false);
        QObject::disconnect(a);
        QObject::disconnect(u);
        EXPECT_EQ(accelerators, c.accelerators);
        // keyUp tells of the real release alone, so held Enter leaves a single 13 here.
        EXPECT_EQ(keyUps, std::vector<int>{c.accelerators.back().virtualKey});
    }
}

// A key that closed a dialog is held; its release, still awaited, goes to another window. The
// window's handlers hear the next use of the key in full.
TEST_F(ApplicationViewTest, AReleaseLostWithTheFocusDoesNotSwallowTheNextKeyUp) {
    std::vector<int> keyUps;
    QObject::connect(m_view, &ApplicationView::keyUp,
                     [&](KeyEventArgs *args) { keyUps.push_back(args->VirtualKey()); });
    struct Case {
        const char *name;
        std::function<void()> loseTheRelease;
    };
    const Case cases[] = {
        {"the window loses the focus",
         [&] {
             QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
             QCoreApplication::sendEvent(&m_window, &focusOut);
         }},
        {"the key is pressed anew", [] {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        keyUps.clear();
        // Acts like a dialog that closes on the key: it claims the press by returning true and
        // removes itself, so the second press meets no modal handler.
        m_view->SetModalKeyHandler([this](QKeyEvent &) {
            m_view->SetModalKeyHandler({});
            return true;
        });
        Send(m_window, QEvent::KeyPress, Qt::Key_Escape, {}, false);
        c.loseTheRelease();
        Send(m_window, QEvent::KeyPress, Qt::Key_Escape, {}, false);
        Send(m_window, QEvent::KeyRelease, Qt::Key_Escape, {}, false);
        // The claimed press adds nothing; the one 27 comes from the second press and its release.
        EXPECT_EQ(keyUps, std::vector<int>{27});
    }
}

TEST_F(ApplicationViewTest, KeyHandlersOfAnItemGetTheVirtualKeysOfTheWindowsHandlers) {
    QQmlComponent component(&m_engine);
    component.setData(R"(
        import QtQuick
        import QtQuick.Controls.Basic
        import Brivan
        TextField {
            property var keys: []
            focus: true
            KeyEvents.onKeyUp: args => keys.push(args.virtualKey === KeyEventArgs.Enter ? "Enter"
                                                  : args.virtualKey === KeyEventArgs.Escape ? "Escape"
                                                  : String(args.virtualKey))
        })",
                      QUrl());
    // create() hands ownership to the caller, so the field is deleted at the end of the test.
    std::unique_ptr<QObject> created(component.create());
    auto *field = qobject_cast<QQuickItem *>(created.get());
    ASSERT_NE(field, nullptr) << component.errorString().toStdString();
    // A newly created item has no place in a scene and gets no keys, so it is put into the window
    // before it takes the focus.
    field->setParentItem(m_window.contentItem());
    field->forceActiveFocus();

    Send(m_window, QEvent::KeyPress, Qt::Key_Return, {}, false);
    Send(m_window, QEvent::KeyRelease, Qt::Key_Return, {}, true);
    Send(m_window, QEvent::KeyPress, Qt::Key_Return, {}, true);
    Send(m_window, QEvent::KeyRelease, Qt::Key_Return, {}, false);
    QTest::keyClick(&m_window, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(&m_window, Qt::Key_Escape);
    QTest::keyClick(&m_window, Qt::Key_A);
    // The held Return counts once despite its repeated pair, the keypad's Enter gives the same
    // code as Return, and A gives 65.
    EXPECT_EQ(field->property("keys").toStringList(), (QStringList{"Enter", "Enter", "Escape", "65"}));
    EXPECT_EQ(field->property("text").toString(), "a") << "the item still gets its keys";
}

TEST_F(ApplicationViewTest, BackRequestIsHandledOnlyWhereAHandlerSaysSo) {
    // With no handler connected, nobody can handle the request and the answer is false.
    EXPECT_FALSE(m_view->RequestBack());
    int requests = 0;
    QObject::connect(m_view, &ApplicationView::backRequested, [&](BackRequestedEventArgs *args) {
        ++requests;
        // Declines the first request and accepts the second, so a connected handler alone is not
        // enough for a true answer.
        args->SetHandled(requests > 1);
    });
    EXPECT_FALSE(m_view->RequestBack());
    EXPECT_TRUE(m_view->RequestBack());
}

// Opens when the test says so; the close handler waits on it like on a dialog.
class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};

TEST_F(ApplicationViewTest, CloseRequestWaitsForItsHandlerWhichMayKeepTheWindowOpen) {
    Gate gate;
    int asked = 0;
    bool keepOpen = true;
    // keepOpen is read only after the gate has opened, so the test may set it up to that moment.
    // asked counts the calls, not the decisions.
    m_view->SetCloseRequestedHandler([&]() -> QCoro::Task<bool> {
        ++asked;
        co_await qCoro(&gate, &Gate::opened);
        co_return keepOpen;
    });

    m_window.close();
    m_window.close();
    EXPECT_TRUE(m_window.isVisible()) << "the window waits for the decision";
    // The signal is not remembered for later waiters: the handler must already be waiting here, so
    // it has to start within close().
    emit gate.opened();
    ASSERT_TRUE(WaitUntil([&] { return asked == 1; }));
    // Gives a close that wrongly follows the decision the chance to happen before the window is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_window.isVisible()) << "a handled request keeps the window";
    EXPECT_EQ(asked, 1) << "a second request while the first is decided asks nothing";

    keepOpen = false;
    m_window.close();
    EXPECT_TRUE(m_window.isVisible());
    emit gate.opened();
    // The answer false lets the window close, but only after the decision and not within the
    // close() call above.
    EXPECT_TRUE(WaitUntil([&] { return !m_window.isVisible(); }));
    EXPECT_EQ(asked, 2);
}

TEST_F(ApplicationViewTest, AFailingCloseHandlerIsReportedAndLetsTheWindowClose) {
    brivan::test::ReportedFailures reported;
    // The lambda has no co_await or co_return, so it is a plain function that throws from the call
    // itself, before there is a task to carry the exception.
    m_view->SetCloseRequestedHandler(
        []() -> QCoro::Task<bool> { throw std::runtime_error("no update service"); });
    m_window.close();
    EXPECT_TRUE(WaitUntil([&] { return !m_window.isVisible(); }));
    EXPECT_EQ(reported.Messages(), std::vector<std::string>{"no update service"});
}

} // namespace
} // namespace brivan::ui::test

#include "ApplicationViewTest.moc"
