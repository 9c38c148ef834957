/*
 * Drives a Frame through navigations to pages registered under string names, then checks what the
 * frame reports and what the pages recorded about themselves. The pages are QML files that expose
 * plain properties such as log, parameterSeen and modeSeen, so the tests read the order of the
 * page callbacks from C++ without a page class of their own. Navigation takes effect within the
 * call, while the loaded entry and the deletion of pages that were left come later. Tests that
 * depend on those wait for the log or deliver the deferred deletions themselves.
 */
#include "QmlFixture.h"
#include "ReportedFailures.h"
#include "TestWait.h"

#include "FakeViewModel.h"
#include "pages/Page.h"
#include "window/ApplicationView.h"

#include <QPointer>
#include <QQmlComponent>

#include <functional>
#include <vector>

using brivan::app::NavigationMode;
using brivan::test::WaitUntil;

namespace brivan::ui::test {
namespace {

class FrameTest : public QmlFixture {
protected:
    FrameTest() {
        // All three names share one QML file, so the pages differ only in the type name and
        // parameter the frame gives them.
        for (const char *type : {"Views.A", "Views.B", "Views.C"}) {
            RegisterPage(type, "RecordingPage.qml");
        }
    }

    // Reads the page shown at the moment of the call, so the log changes owner with each
    // navigation. There must be a page: Content() is dereferenced unchecked.
    QString Log() const { return m_frame->Content()->property("log").toString(); }

    // Flattens a stack to texts such as "Views.A(a)", oldest entry first, so one comparison covers
    // types, parameters and order. A parameter with no text form shows as empty brackets.
    static QStringList Types(const QList<PageStackEntry> &stack) {
        QStringList types;
        for (const auto &entry : stack) {
            types.append(entry.pageType + "(" + entry.parameter.toString() + ")");
        }
        return types;
    }
};

struct Step {
    const char *name;
    // Lambdas for GoBack and GoForward end in ", true", so for them the checks on the frame
    // afterwards decide, not the returned value.
    std::function<bool(Frame &)> act;
    QString shown;
    QString parameter;
    NavigationMode mode;
    // Both stacks are listed as Types() writes them, with the entry that is reached next at the
    // end.
    QStringList back;
    QStringList forward;
};

TEST_F(FrameTest, EveryModeShowsANewPageWithItsParameterAndKeepsBothStacks) {
    // The steps build on each other and can't be reordered. From C with A and B behind it, going
    // back twice puts C and then B on the forward stack. Forward therefore takes B from the end
    // and leaves C, which the last step's new navigation discards.
    const std::vector<Step> steps = {
        {"first",
         [](Frame &f) { return f.Navigate("Views.A", "a"); },
         "Views.A",
         "a",
         NavigationMode::New,
         {},
         {}},
        {"second",
         [](Frame &f) { return f.Navigate("Views.B", "b"); },
         "Views.B",
         "b",
         NavigationMode::New,
         {"Views.A(a)"},
         {}},
        {"third",
         [](Frame &f) { return f.Navigate("Views.C", "c"); },
         "Views.C",
         "c",
         NavigationMode::New,
         {"Views.A(a)", "Views.B(b)"},
         {}},
        {"back",
         [](Frame &f) { return f.GoBack(), true; },
         "Views.B",
         "b",
         NavigationMode::Back,
         {"Views.A(a)"},
         {"Views.C(c)"}},
        {"back again",
         [](Frame &f) { return f.GoBack(), true; },
         "Views.A",
         "a",
         NavigationMode::Back,
         {},
         {"Views.C(c)", "Views.B(b)"}},
        {"forward",
         [](Frame &f) { return f.GoForward(), true; },
         "Views.B",
         "b",
         NavigationMode::Forward,
         {"Views.A(a)"},
         {"Views.C(c)"}},
        {"refresh",
         [](Frame &f) { return f.Refresh(); },
         "Views.B",
         "b",
         NavigationMode::Refresh,
         {"Views.A(a)"},
         {"Views.C(c)"}},
        {"new after back drops forward",
         [](Frame &f) { return f.Navigate("Views.C", "d"); },
         "Views.C",
         "d",
         NavigationMode::New,
         {"Views.A(a)", "Views.B(b)"},
         {}},
    };
    // Guarded pointers turn null when a page is deleted. A raw pointer could equal a new page that
    // was given the same address, and the comparison below would fail wrongly.
    std::vector<QPointer<Page>> seen;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(step.act(*m_frame));
        Page *page = m_frame->Content();
        ASSERT_NE(page, nullptr);
        for (const auto &earlier : seen) {
            EXPECT_NE(earlier.data(), page) << "a page instance was shown twice";
        }
        // Added only after the comparison, or the page would be matched with itself.
        seen.emplace_back(page);
        EXPECT_EQ(m_frame->CurrentPageType(), step.shown);
        EXPECT_EQ(page->property("parameterSeen").toString(), step.parameter);
        EXPECT_EQ(page->property("modeSeen").toInt(), static_cast<int>(step.mode));
        EXPECT_EQ(Types(m_frame->BackStack()), step.back);
        EXPECT_EQ(Types(m_frame->ForwardStack()), step.forward);
        EXPECT_EQ(m_frame->CanGoBack(), !step.back.isEmpty());
        EXPECT_EQ(m_frame->CanGoForward(), !step.forward.isEmpty());
        // Loaded comes after Navigate has returned, so the exact log can be compared only once it
        // has arrived.
        ASSERT_TRUE(WaitUntil([&] { return Log().contains("loaded"); }));
        EXPECT_EQ(Log(), "navigatedTo;loaded;") << "navigated-to first, then Loaded, once";
        EXPECT_EQ(m_window.title(), "Title " + step.parameter);
        // The button is expected only on pages reached by going back, not wherever going back is
        // possible: "third" has two entries behind it and still expects it hidden.
        EXPECT_EQ(ApplicationView::ForWindow(&m_window)->BackButtonVisible(),
                  step.mode == NavigationMode::Back);
    }
    // Pages that were left are deleted through deferred-delete events. Passing null as the
    // receiver delivers them for all objects at once, without waiting for an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The last page is still shown and so is left out: with eight steps, indices 0 to 6 are
    // checked. Each step added one page, so seen[i] belongs to steps[i].
    for (std::size_t i = 0; i + 1 < seen.size(); ++i) {
        EXPECT_TRUE(seen[i].isNull()) << steps[i].name << ": a page that was left is kept";
    }
}

TEST_F(FrameTest, GoingBackOrForwardWithoutHistoryChangesNothing) {
    // With no page at all, both calls must be harmless, and Refresh has nothing to show again and
    // returns false.
    m_frame->GoBack();
    m_frame->GoForward();
    EXPECT_EQ(m_frame->Content(), nullptr);
    EXPECT_FALSE(m_frame->Refresh());
    ASSERT_TRUE(m_frame->Navigate("Views.A", "a"));
    Page *page = m_frame->Content();
    // Now there is a page but both stacks are empty. The same instance must stay, since a rebuilt
    // page of the same type would also count as a change.
    m_frame->GoBack();
    m_frame->GoForward();
    EXPECT_EQ(m_frame->Content(), page);
}

TEST_F(FrameTest, CurrentPageCanCancelLeavingAndLearnsWhereTheNavigationWasHeading) {
    ASSERT_TRUE(m_frame->Navigate("Views.A", "a"));
    ASSERT_TRUE(m_frame->Navigate("Views.B", "b"));
    Page *guarded = m_frame->Content();
    guarded->setProperty("refuseToLeave", true);

    struct Attempt {
        const char *name;
        std::function<void(Frame &)> act;
        QString target;
        NavigationMode mode;
    };
    // Going back heads for A, the top of the back stack, and a refresh for B, the page's own type.
    // Forward isn't tried because its stack is empty here.
    const std::vector<Attempt> attempts = {
        {"new", [](Frame &f) { EXPECT_FALSE(f.Navigate("Views.C", "c")); }, "Views.C", NavigationMode::New},
        {"back", [](Frame &f) { f.GoBack(); }, "Views.A", NavigationMode::Back},
        {"refresh", [](Frame &f) { EXPECT_FALSE(f.Refresh()); }, "Views.B", NavigationMode::Refresh},
    };
    for (const Attempt &attempt : attempts) {
        SCOPED_TRACE(attempt.name);
        // A refused attempt must leave page and stacks as they were, which is also why the next
        // attempt can start from the same state.
        attempt.act(*m_frame);
        EXPECT_EQ(m_frame->Content(), guarded);
        EXPECT_EQ(guarded->property("leavingTo").toString(), attempt.target);
        EXPECT_EQ(guarded->property("leavingMode").toInt(), static_cast<int>(attempt.mode));
        EXPECT_EQ(Types(m_frame->BackStack()), QStringList{"Views.A(a)"});
        EXPECT_TRUE(m_frame->ForwardStack().isEmpty());
    }

    // The same call that was refused above now succeeds, so the earlier refusals left nothing
    // behind that blocks the frame.
    guarded->setProperty("refuseToLeave", false);
    m_frame->GoBack();
    EXPECT_EQ(m_frame->CurrentPageType(), "Views.A");
    EXPECT_EQ(Types(m_frame->ForwardStack()), QStringList{"Views.B(b)"});
}

TEST_F(FrameTest, FailedNavigationIsReportedAndKeepsTheCurrentPage) {
    RegisterPage("Views.Broken", "BrokenPage.qml");
    RegisterPage("Views.NotAPage", "NotAPage.qml");
    RegisterPage("Views.Missing", "NoSuchFile.qml");
    ASSERT_TRUE(m_frame->Navigate("Views.A", "a"));
    Page *current = m_frame->Content();
    QStringList failed;
    // The handler throws on purpose. Its message has to turn up among the reported failures while
    // Navigate still just returns false to its caller.
    m_frame->SetNavigationFailedHandler([&](const QString &type, const QString &) {
        failed.append(type);
        throw std::runtime_error("Failed to load Page " + type.toStdString());
    });
    brivan::test::ReportedFailures reported;

    // The first name was never registered. The other three are registered, but their files can't
    // be shown as pages.
    for (const char *type : {"Views.Unknown", "Views.Broken", "Views.NotAPage", "Views.Missing"}) {
        SCOPED_TRACE(type);
        // Both records are emptied each round, so the one-element comparisons below prove one
        // handler call and one report for each failure.
        failed.clear();
        reported.Clear();
        EXPECT_FALSE(m_frame->Navigate(type));
        EXPECT_EQ(failed, QStringList{type});
        EXPECT_EQ(reported.Messages(), std::vector<std::string>{std::string("Failed to load Page ") + type});
        EXPECT_EQ(m_frame->Content(), current);
        EXPECT_EQ(m_frame->CurrentPageType(), "Views.A");
        EXPECT_TRUE(m_frame->BackStack().isEmpty());
    }
    // The next page is compiled and constructed before the current one is asked to let go: a page
    // that fails either way never asks it.
    EXPECT_EQ(current->property("log").toString().count("navigatingFrom"), 0);
}

TEST_F(FrameTest, APageLeftAtOnceIsNeverLoadedAndAPageShownAgainIsLoadedAgain) {
    RegisterPage("Views.Redirecting", "RedirectingPage.qml");
    ASSERT_TRUE(m_frame->Navigate("Views.A", "a"));
    // The call succeeds although the frame ends up on B: the page was shown, then navigated
    // onwards itself, and so it has its own entry on the back stack.
    ASSERT_TRUE(m_frame->Navigate("Views.Redirecting", "r"));
    EXPECT_EQ(m_frame->CurrentPageType(), "Views.B");
    EXPECT_EQ(m_frame->Content()->property("parameterSeen").toString(), "redirected");
    EXPECT_EQ(Types(m_frame->BackStack()), (QStringList{"Views.A(a)", "Views.Redirecting(r)"}));
    QPointer<Page> left;
    // Content() already gives B, but the page that was left remains a child of the frame until its
    // deferred deletion. Only its redirectTo property tells it apart; on a page without that
    // property the text is empty and doesn't match.
    for (Page *page : m_frame->findChildren<Page *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (page->property("redirectTo").toString() == "Views.B") {
            left = page;
        }
    }
    ASSERT_FALSE(left.isNull());

    ASSERT_TRUE(WaitUntil([&] { return Log().contains("loaded"); }));
    // Waiting runs events, which may delete objects, so the pointer is checked again before it is
    // used.
    ASSERT_FALSE(left.isNull());
    EXPECT_EQ(left->property("log").toString(), "navigatedTo;navigatingFrom;")
        << "the page left at once was loaded";

    Page *shown = m_frame->Content();
    // Taking the page out of the item tree and putting it back loads it a second time. It is the
    // same instance and no navigation took place, so its log grows by "loaded;" alone.
    shown->setParentItem(nullptr);
    shown->setParentItem(m_frame.get());
    ASSERT_TRUE(WaitUntil([&] { return Log().count("loaded") == 2; }));
    EXPECT_EQ(Log(), "navigatedTo;loaded;loaded;");
}

TEST_F(FrameTest, ANavigationAskedForDuringAnotherIsRefused) {
    RegisterPage("Views.Constructing", "NavigatingWhileConstructedPage.qml");
    ASSERT_TRUE(m_frame->Navigate("Views.A", "a"));
    Page *first = m_frame->Content();
    // While being left for B, this page asks for C and keeps the answer it got.
    first->setProperty("navigateWhileLeaving", "Views.C");

    ASSERT_TRUE(m_frame->Navigate("Views.B", "b"));
    // The page is no longer shown but not yet deleted, so its answer can still be read. Comparing
    // with QVariant(false) rather than using toBool() also fails if the page never asked, because
    // an unset property is no false.
    EXPECT_EQ(first->property("answerWhileLeaving"), QVariant(false)) << "asked while the page let go";
    EXPECT_EQ(m_frame->CurrentPageType(), "Views.B");

    ASSERT_TRUE(m_frame->Navigate("Views.Constructing", "k"));
    EXPECT_EQ(m_frame->Content()->property("answerWhileConstructed"), QVariant(false))
        << "asked while the page was constructed";
    EXPECT_EQ(m_frame->CurrentPageType(), "Views.Constructing");
    // The refused requests leave no entry; only the pages really left are there.
    EXPECT_EQ(Types(m_frame->BackStack()), (QStringList{"Views.A(a)", "Views.B(b)"}));
    EXPECT_TRUE(m_frame->ForwardStack().isEmpty());

    // Two steps lead from Constructing over B to A. This A is a new instance without
    // navigateWhileLeaving set, with the parameter taken from the stack.
    m_frame->GoBack();
    m_frame->GoBack();
    EXPECT_EQ(m_frame->CurrentPageType(), "Views.A");
    EXPECT_EQ(m_frame->Content()->property("parameterSeen").toString(), "a");
}

TEST_F(FrameTest, AParameterHoldingAnObjectIsRefusedAndChangesNothing) {
    ASSERT_TRUE(m_frame->Navigate("Views.A", "a"));
    Page *current = m_frame->Content();
    QStringList reasons;
    m_frame->SetNavigationFailedHandler(
        [&](const QString &, const QString &reason) { reasons.append(reason); });
    QObject item;
    // The object is passed bare and inside each kind of container, so looking only at the
    // outermost value would not be enough to refuse them all.
    const std::pair<const char *, QVariant> cases[] = {
        {"an object", QVariant::fromValue<QObject *>(&item)},
        {"a list holding one", QVariantList{1, QVariant::fromValue<QObject *>(&item)}},
        {"a map holding one", QVariantMap{{"item", QVariant::fromValue<QObject *>(&item)}}},
        {"a list of objects", QVariant::fromValue(QObjectList{&item})},
        {"a hash holding one", QVariantHash{{"item", QVariant::fromValue<QObject *>(&item)}}},
    };
    for (const auto &[name, parameter] : cases) {
        SCOPED_TRACE(name);
        reasons.clear();
        EXPECT_FALSE(m_frame->Navigate("Views.B", parameter));
        // Fatal, because first() on an empty list is not allowed.
        ASSERT_EQ(reasons.size(), 1);
        EXPECT_TRUE(reasons.first().contains("a navigation parameter is a value"))
            << reasons.first().toStdString();
        EXPECT_EQ(m_frame->Content(), current);
        // The parameter is turned down before the current page is asked to leave.
        EXPECT_EQ(current->property("log").toString().count("navigatingFrom"), 0);
        EXPECT_TRUE(m_frame->BackStack().isEmpty());
    }

    // Script makes its own objects and functions, which no C++ container above covers, so the rule
    // is tried again with calls from QML.
    QQmlComponent component(&m_engine);
    component.setData(R"(
        import QtQuick
        QtObject {
            property var frame
            function go(item) { return frame.Navigate("Views.B", { item: item }) }
            // Functions have no plain form; they are no values either.
            function callback() { return frame.Navigate("Views.B", function() {}) }
            function holdingCallback() { return frame.Navigate("Views.B", { done: () => 1 }) }
        })",
                      QUrl());
    std::unique_ptr<QObject> markup(
        component.createWithInitialProperties({{"frame", QVariant::fromValue<QObject *>(m_frame.get())}}));
    ASSERT_NE(markup, nullptr) << component.errorString().toStdString();
    QVariant answer;
    // Untyped QML functions take and return QVariant, so the argument and the answer must be
    // declared as such for the call to match.
    QMetaObject::invokeMethod(markup.get(), "go", Q_RETURN_ARG(QVariant, answer),
                              Q_ARG(QVariant, QVariant::fromValue<QObject *>(&item)));
    EXPECT_EQ(answer, QVariant(false)) << "a script object holding a list item";
    for (const char *function : {"callback", "holdingCallback"}) {
        QMetaObject::invokeMethod(markup.get(), function, Q_RETURN_ARG(QVariant, answer));
        EXPECT_EQ(answer, QVariant(false)) << function;
    }
    EXPECT_EQ(m_frame->Content(), current);

    // Values of every shape still go.
    const std::pair<const char *, QVariant> values[] = {
        {"a list of texts", QStringList{"a", "b"}},
        {"a map of numbers", QVariantMap{{"n", 1}, {"list", QVariantList{2, "three"}}}},
        {"a record", QVariant::fromValue(std::make_shared<const SampleRecord>(SampleRecord{"Alice"}))},
        {"bytes", QByteArray("abc")},
    };
    // Each round goes to the same type again; that is still a new navigation and not refused as a
    // repeat.
    for (const auto &[name, parameter] : values) {
        EXPECT_TRUE(m_frame->Navigate("Views.C", parameter)) << name;
    }
}

TEST_F(FrameTest, ARecordParameterIsHandedOverAgainAfterItsSourceDroppedIt) {
    auto record = std::make_shared<const SampleRecord>(SampleRecord{"Alice"});
    ASSERT_TRUE(m_frame->Navigate("Views.A", QVariant::fromValue(record)));
    ASSERT_TRUE(m_frame->Navigate("Views.B", "b"));
    // The weak pointer watches the record without keeping it alive. After the reset, only holders
    // on the frame's side can.
    std::weak_ptr<const SampleRecord> watch = record;
    record.reset();
    // Deletes the page that was left, so that it can't be what keeps the record alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(watch.expired()) << "the back stack keeps the record";

    m_frame->GoBack();
    // A parameter of another type would give a null pointer here, so the check below covers both a
    // lost and a converted record.
    const auto shown = m_frame->Content()->NavigationParameter().value<std::shared_ptr<const SampleRecord>>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Name, "Alice");
    EXPECT_EQ(m_frame->Content()->property("modeSeen").toInt(), static_cast<int>(NavigationMode::Back));
}

TEST_F(FrameTest, APageShownGetsTheFocus) {
    RegisterPage("Views.Focus", "FocusPage.qml");
    ASSERT_TRUE(m_frame->Navigate("Views.A", "a"));
    ASSERT_TRUE(m_frame->Navigate("Views.Focus"));
    EXPECT_EQ(m_window.activeFocusItem(), FindItem(m_frame->Content(), "search"));
    // The key is sent to the window, not to the item, so the text arrives only if the focus really
    // is there.
    QTest::keyClick(&m_window, 'x');
    EXPECT_EQ(FindItem(m_frame->Content(), "search")->property("text").toString(), "x");
}

} // namespace
} // namespace brivan::ui::test
