/*
 * Shows a QML page bound to a fake view model and checks how values travel between them: when the
 * page is shown, on a matching announcement, and back from an edited field. The fixture's
 * constructor registers the page and fills the view model; Show() then navigates, after which a
 * test changes the model or the page and reads the items' text by name. The later tests are about
 * lifetimes: replaced view models, empty records, rows of a list that is reset many times, and a
 * source object destroyed while a bind still uses it.
 */
#include "FakeViewModel.h"
#include "QmlFixture.h"
#include "TestWait.h"

#include "bindings/Bind.h"
#include "bindings/ConverterRegistry.h"
#include "pages/Page.h"
#include "viewmodels/ObservableList.h"

#include <QQmlComponent>
#include <QtQuickTest/quicktest.h>

using brivan::test::WaitUntil;

namespace brivan::ui::test {
namespace {

// Upper case with the parameter appended on the way in, lower case on the way back.
class ShoutConverter : public IValueConverter {
public:
    // "loaded" with the parameter "!" becomes "LOADED!".
    QVariant Convert(const QVariant &value, const QVariant &parameter) const override {
        return value.toString().toUpper() + parameter.toString();
    }
    // The original case is lost and an appended parameter would stay in the value: "AbC" typed
    // into a field reaches the view model as "abc".
    QVariant ConvertBack(const QVariant &value, const QVariant &) const override {
        return value.toString().toLower();
    }
};

class BindingsTest : public QmlFixture {
protected:
    BindingsTest() {
        // The registry belongs to the application and not to the fixture, so the name is added
        // again for each test.
        ConverterRegistry::Application().Add("Shout", std::make_shared<ShoutConverter>());
        app::RegisterRecord<SampleRecord>();
        RegisterPage("Views.Binding", "BindingPage.qml");
        // Must come before any navigation, as that is when the page resolves its view model by
        // this name.
        m_viewModels->AddShared("IBindingViewModel", m_shared);
        m_viewModel.SetTitle("first");
        m_viewModel.SetCount(1);
        m_viewModel.SetChild(&m_alice);
        m_viewModel.SetSearch("start");
        // The SetSearch call above counts as a write too, so the counter starts again from 0 for
        // the tests.
        m_viewModel.m_searchWrites = 0;
    }

    // Navigates to the page, which resolves its view model, and waits until it is shown.
    Page *Show() {
        // The ASSERT macros need a function returning void, so a failure here is recorded but does
        // not end the test.
        EXPECT_TRUE(m_frame->Navigate("Views.Binding"));
        Page *page = m_frame->Content();
        EXPECT_TRUE(WaitUntil([&] { return page->Bindings().IsInitialized(); }));
        return page;
    }

    QString Text(const char *name) { return FindItem(m_frame->Content(), name)->property("text").toString(); }

    FakeChild m_alice{"Alice"};
    FakeChild m_bob{"Bob"};
    // Declared before m_viewModel, a reference bound to the object held here.
    std::shared_ptr<FakeViewModel> m_shared = std::make_shared<FakeViewModel>();
    FakeViewModel &m_viewModel = *m_shared;
};

TEST_F(BindingsTest, OneTimeValuesChangeOnlyOnUpdateWhileOneWayValuesFollowAnnouncements) {
    // Navigates without Show(), which would wait past the moment checked next, when the page
    // exists but its bindings have not run.
    ASSERT_TRUE(m_frame->Navigate("Views.Binding"));
    EXPECT_EQ(Text("oneTime"), "") << "bindings are evaluated when the page is shown, not before";
    Page *page = m_frame->Content();
    ASSERT_TRUE(WaitUntil([&] { return page->Bindings().IsInitialized(); }));
    EXPECT_EQ(Text("oneTime"), "first");
    EXPECT_EQ(Text("oneWay"), "first");

    m_viewModel.SetTitle("loaded");
    EXPECT_EQ(Text("oneWay"), "loaded");
    EXPECT_EQ(Text("shouted"), "LOADED!");
    EXPECT_EQ(Text("oneTime"), "first");

    // Update() reads the one-time bindings again as well, the only thing in this test that moves
    // them.
    page->Bindings().Update();
    EXPECT_EQ(Text("oneTime"), "loaded");
}

TEST_F(BindingsTest, OneWayValuesFollowOnlyTheirOwnNameOrAnEmptyOne) {
    Show();
    // While this is set the setters change values without announcing them, so the loop below
    // decides alone which name is announced.
    m_viewModel.m_quiet = true;
    m_viewModel.SetTitle("quiet title");
    m_viewModel.SetCount(7);
    m_viewModel.m_quiet = false;

    struct Case {
        const char *announced;
        QString title;
        QString count;
    };
    // The cases run on one view model and build on each other: the count of 7 appears with the
    // second and stays for the third.
    const Case cases[] = {
        {"Search", "first", "1"},
        {"Count", "first", "7"},
        {"", "quiet title", "7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.announced);
        emit m_viewModel.PropertyChanged(c.announced);
        EXPECT_EQ(Text("oneWay"), c.title);
        EXPECT_EQ(Text("count"), c.count);
        EXPECT_EQ(Text("oneTime"), "first");
    }
}

TEST_F(BindingsTest, PathsFollowEveryObjectAlongThemAndAMissingOneLeavesTheTarget) {
    Show();
    EXPECT_EQ(Text("childName"), "Alice");
    m_alice.SetName("Alicia");
    EXPECT_EQ(Text("childName"), "Alicia");

    m_viewModel.SetChild(&m_bob);
    EXPECT_EQ(Text("childName"), "Bob");
    // Alice keeps this name although nothing shows it now; it turns up at the end, when she
    // becomes the child again and the path is read anew.
    m_alice.SetName("ignored");
    EXPECT_EQ(Text("childName"), "Bob") << "the replaced child is no longer followed";

    m_viewModel.SetChild(nullptr);
    EXPECT_EQ(Text("childName"), "Bob");
    m_viewModel.SetChild(&m_alice);
    EXPECT_EQ(Text("childName"), "ignored");
}

TEST_F(BindingsTest, TwoWayValuesAreWrittenBackOnEveryChange) {
    Show();
    QQuickItem *field = FindItem(m_frame->Content(), "search");
    EXPECT_EQ(field->property("text").toString(), "START");
    EXPECT_EQ(m_viewModel.m_searchWrites, 0) << "showing the value writes nothing back";

    // Setting the property from code is a change like any other and makes the first of the four
    // writes.
    field->setProperty("text", QString());
    field->forceActiveFocus();
    for (char key : std::string("AbC")) {
        QTest::keyClick(&m_window, key);
    }
    EXPECT_EQ(m_viewModel.Search(), "abc");
    EXPECT_EQ(m_viewModel.m_searchWrites, 4) << "cleared, then one write per keystroke";

    // This call itself is the fifth write; a sixth would be the field's new text coming back from
    // the page.
    m_viewModel.SetSearch("from model");
    EXPECT_EQ(field->property("text").toString(), "FROM MODEL");
    EXPECT_EQ(m_viewModel.m_searchWrites, 5) << "a value from the model is not written back again";
}

TEST_F(BindingsTest, ReplacingThePageViewModelRefreshesFollowingBindings) {
    Page *page = Show();
    auto other = std::make_shared<FakeViewModel>();
    other->SetTitle("other");
    // The following bindings read the new object at once, while the one-time value stays although
    // the object it came from has been replaced.
    page->SetViewModel(other);
    EXPECT_EQ(Text("oneWay"), "other");
    EXPECT_EQ(Text("oneTime"), "first");
    // With no view model there is nothing to read, so the last text stays on show.
    page->SetViewModel(nullptr);
    EXPECT_EQ(Text("oneWay"), "other");
}

TEST_F(BindingsTest, APropertyToldOnlyByItsOwnNotifySignalIsFollowed) {
    Show();
    m_viewModel.SetNotified("told by its own signal");
    EXPECT_EQ(Text("notified"), "told by its own signal");
    // A second change shows that the connection outlasts the first notification.
    m_viewModel.SetNotified("again");
    EXPECT_EQ(Text("notified"), "again");
}

TEST_F(BindingsTest, RecordsAreReadThroughTheirSharedPointer) {
    Show();
    EXPECT_EQ(Text("recordName"), "") << "no record yet: an intermediate is missing";
    // A record is const and replaced as a whole, so a new name arrives with a new pointer and
    // never by a change inside the record.
    m_viewModel.SetRecord(std::make_shared<const SampleRecord>(SampleRecord{"Alice"}));
    EXPECT_EQ(Text("recordName"), "Alice");
    m_viewModel.SetRecord(std::make_shared<const SampleRecord>(SampleRecord{"Bob"}));
    EXPECT_EQ(Text("recordName"), "Bob");
    m_viewModel.SetRecord(nullptr);
    EXPECT_EQ(Text("recordName"), "Bob") << "an empty record is a missing intermediate";
}

// A view model whose list the page shows through an item template.
class ListHolder : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject *Items READ Items CONSTANT)

public:
    // The list is a member of the holder; read as a property, it does not pass into the QML
    // engine's ownership.
    QObject *Items() { return &m_items; }
    app::ObservableList<QString> m_items{{"a", "b", "c"}};
};

TEST_F(BindingsTest, TheBindingSetOfALongLivedPageStaysTheSizeOfWhatItShows) {
    auto holder = std::make_shared<ListHolder>();
    m_viewModels->AddShared("IListHolder", holder);
    RegisterPage("Views.Templates", "TemplatesPage.qml");
    ASSERT_TRUE(m_frame->Navigate("Views.Templates"));
    Page *page = m_frame->Content();
    ASSERT_TRUE(WaitUntil([&] { return page->Bindings().IsInitialized(); }));
    const int shown = page->Bindings().Count();
    EXPECT_EQ(shown, 4) << "the title and one per row";

    // If the binds of replaced rows stayed in the set, 20000 resets of three rows could leave up
    // to 60000 of them.
    for (int change = 0; change < 20000; ++change) {
        holder->m_items.Reset({QString::number(change), "b", "c"});
        // Items removed with deleteLater() go only when deferred deletions are delivered, and no
        // event loop runs here. They are flushed by hand every 1000 changes so that they do not
        // pile up.
        if (change % 1000 == 0) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(page->Bindings().Count(), shown);
    page->Bindings().Update();
    EXPECT_EQ(page->Bindings().Count(), shown);
}

TEST_F(BindingsTest, ABindWhoseSourceObjectGoesReadsItAsMissingAndLeavesTheSet) {
    Page *page = Show();
    QQuickItem *target = FindItem(page, "sourced");
    auto *bind = target->findChild<Bind *>();
    ASSERT_NE(bind, nullptr) << "a bind belongs to the item it sets";
    // Held by a unique_ptr so that the test can destroy the source while the bind and its item
    // live on.
    auto alice = std::make_unique<FakeChild>("Alicia");
    bind->SetSource(QVariant::fromValue<QObject *>(alice.get()));
    EXPECT_EQ(target->property("text").toString(), "Alicia");
    const int before = page->Bindings().Count();

    alice.reset();
    EXPECT_EQ(page->Bindings().Count(), before - 1);
    page->Bindings().Update();
    // Called on the bind itself, since Update() no longer reaches one that has left the set.
    bind->Refresh();
    EXPECT_EQ(target->property("text").toString(), "Alicia") << "nothing is read from a source that is gone";
}

} // namespace
} // namespace brivan::ui::test

#include "BindingsTest.moc"
