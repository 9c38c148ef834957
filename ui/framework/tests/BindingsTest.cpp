#include "FakeViewModel.h"
#include "QmlFixture.h"
#include "TestWait.h"

#include "bindings/ConverterRegistry.h"
#include "pages/Page.h"

#include <QQmlComponent>

using brivan::test::WaitUntil;

namespace brivan::ui::test {
namespace {

// Upper case with the parameter appended on the way in, lower case on the way back.
class ShoutConverter : public IValueConverter {
public:
    QVariant Convert(const QVariant &value, const QVariant &parameter) const override {
        return value.toString().toUpper() + parameter.toString();
    }
    QVariant ConvertBack(const QVariant &value, const QVariant &) const override {
        return value.toString().toLower();
    }
};

class BindingsTest : public QmlFixture {
protected:
    BindingsTest() {
        ConverterRegistry::Application().Add("Shout", std::make_shared<ShoutConverter>());
        RegisterPage("Views.Binding", "BindingPage.qml");
        m_viewModel.SetTitle("first");
        m_viewModel.SetCount(1);
        m_viewModel.SetChild(&m_alice);
        m_viewModel.SetSearch("start");
        m_viewModel.m_searchWrites = 0;
    }

    // Navigates like a page that takes its view model in navigated-to, and waits until it is shown.
    Page *Show() {
        EXPECT_TRUE(m_frame->Navigate("Views.Binding", QVariant::fromValue<QObject *>(&m_viewModel)));
        Page *page = m_frame->Content();
        EXPECT_TRUE(WaitUntil([&] { return page->Bindings().IsInitialized(); }));
        return page;
    }

    QString Text(const char *name) { return FindItem(m_frame->Content(), name)->property("text").toString(); }

    FakeViewModel m_viewModel;
    FakeChild m_alice{"Alice"};
    FakeChild m_bob{"Bob"};
};

TEST_F(BindingsTest, OneTimeValuesChangeOnlyOnUpdateWhileOneWayValuesFollowAnnouncements) {
    ASSERT_TRUE(m_frame->Navigate("Views.Binding", QVariant::fromValue<QObject *>(&m_viewModel)));
    EXPECT_EQ(Text("oneTime"), "") << "bindings are evaluated when the page is shown, not before";
    Page *page = m_frame->Content();
    ASSERT_TRUE(WaitUntil([&] { return page->Bindings().IsInitialized(); }));
    EXPECT_EQ(Text("oneTime"), "first");
    EXPECT_EQ(Text("oneWay"), "first");

    m_viewModel.SetTitle("loaded");
    EXPECT_EQ(Text("oneWay"), "loaded");
    EXPECT_EQ(Text("shouted"), "LOADED!");
    EXPECT_EQ(Text("oneTime"), "first");

    page->Bindings().Update();
    EXPECT_EQ(Text("oneTime"), "loaded");
}

TEST_F(BindingsTest, OneWayValuesFollowOnlyTheirOwnNameOrAnEmptyOne) {
    Show();
    m_viewModel.m_quiet = true;
    m_viewModel.SetTitle("quiet title");
    m_viewModel.SetCount(7);
    m_viewModel.m_quiet = false;

    struct Case {
        const char *announced;
        QString title;
        QString count;
    };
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

    field->setProperty("text", QString());
    field->forceActiveFocus();
    for (char key : std::string("AbC")) {
        QTest::keyClick(&m_window, key);
    }
    EXPECT_EQ(m_viewModel.Search(), "abc");
    EXPECT_EQ(m_viewModel.m_searchWrites, 4) << "cleared, then one write per keystroke";

    m_viewModel.SetSearch("from model");
    EXPECT_EQ(field->property("text").toString(), "FROM MODEL");
    EXPECT_EQ(m_viewModel.m_searchWrites, 5) << "a value from the model is not written back again";
}

TEST_F(BindingsTest, ReplacingThePageViewModelRefreshesFollowingBindings) {
    Page *page = Show();
    FakeViewModel other;
    other.SetTitle("other");
    page->SetViewModel(&other);
    EXPECT_EQ(Text("oneWay"), "other");
    EXPECT_EQ(Text("oneTime"), "first");
    page->SetViewModel(nullptr);
    EXPECT_EQ(Text("oneWay"), "other");
}

TEST_F(BindingsTest, ItemTemplatesReadFromTheirSourceAndABindWithoutAnyRootIsReported) {
    QQmlComponent component(&m_engine);
    component.setData(R"(
        import QtQuick
        import Brivan
        Item {
            property var person
            Text { objectName: "fromSource"; Bind on text { source: person; path: "Name"; mode: Bind.OneWay } }
            Text { objectName: "orphan"; Bind on text { path: "Name" } }
        })",
                      QUrl());
    m_alice.SetName("Alice");
    std::unique_ptr<QObject> root(
        component.createWithInitialProperties({{"person", QVariant::fromValue<QObject *>(&m_alice)}}));
    ASSERT_NE(root, nullptr) << component.errorString().toStdString();
    EXPECT_EQ(FindItem(root.get(), "fromSource")->property("text").toString(), "Alice");
    m_alice.SetName("Alicia");
    EXPECT_EQ(FindItem(root.get(), "fromSource")->property("text").toString(), "Alicia");
    const QStringList warnings = m_warnings.Take();
    ASSERT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings.first().contains("outside any page or control")) << warnings.first().toStdString();
}

} // namespace
} // namespace brivan::ui::test
