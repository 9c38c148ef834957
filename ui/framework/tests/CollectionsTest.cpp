/*
 * Checks SelectionHelper by itself on a list of strings, then a QML page whose item templates show
 * a list of objects. The selection tests record the selectionChanged signals and compare the
 * reported items with the rows selected afterwards. Rows are positions that shift when the list
 * changes, while the reports hold the items themselves, so a test has to look at both.
 */
#include "FakeViewModel.h"
#include "QmlFixture.h"
#include "TestWait.h"

#include "collections/SelectionHelper.h"
#include "pages/Page.h"
#include "viewmodels/ObservableList.h"

#include <QQmlContext>
#include <QSignalSpy>
#include <QtQuickTest/quicktest.h>

#include <functional>

using brivan::test::WaitUntil;

namespace brivan::ui::test {
namespace {

using app::ObservableList;

// One selectionChanged signal, copied so that a test can count the signals as well as read them.
struct Report {
    QVariantList added;
    QVariantList removed;
};

class SelectionHelperTest : public ::testing::Test {
protected:
    SelectionHelperTest() {
        m_selection.SetModel(&m_list);
        QObject::connect(&m_selection, &SelectionHelper::selectionChanged,
                         [this](const QVariantList &added, const QVariantList &removed) {
                             m_reports.push_back({added, removed});
                         });
    }

    // Declared before m_selection, so the list outlives the selection that follows it.
    ObservableList<QString> m_list{{"a", "b", "c"}};
    SelectionHelper m_selection;
    std::vector<Report> m_reports;
};

TEST_F(SelectionHelperTest, ReportsWhatWasAddedAndRemovedWhoeverChangedIt) {
    struct Case {
        const char *name;
        std::function<void()> change;
        QVariantList added;
        QVariantList removed;
        QList<int> selected;
    };
    // The cases are one sequence on the same list, so their order matters. Once "a" has left, the
    // list is b, c, and "c" has moved from row 2 to row 1, which is why the last selection asks
    // for row 1.
    const Case cases[] = {
        {"user selects b", [&] { m_selection.toggle(1); }, {"b"}, {}, {1}},
        {"page selects c", [&] { m_selection.select(2); }, {"c"}, {}, {1, 2}},
        {"user deselects b", [&] { m_selection.toggle(1); }, {}, {"b"}, {2}},
        {"page selects a", [&] { m_selection.select(0); }, {"a"}, {}, {0, 2}},
        {"page deselects c", [&] { m_selection.deselect(2); }, {}, {"c"}, {0}},
        {"selected row leaves the list", [&] { m_list.RemoveAt(0); }, {}, {"a"}, {}},
        {"page selects c again", [&] { m_selection.select(1); }, {"c"}, {}, {1}},
        {"list reset", [&] { m_list.Reset({"x"}); }, {}, {"c"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_reports.clear();
        c.change();
        // Stops the test here if there is no report, as the next lines read the first one.
        ASSERT_EQ(m_reports.size(), 1u);
        EXPECT_EQ(m_reports[0].added, c.added);
        EXPECT_EQ(m_reports[0].removed, c.removed);
        EXPECT_EQ(m_selection.SelectedRows(), c.selected);
    }
}

TEST_F(SelectionHelperTest, ChangesThatChangeNothingReportNothing) {
    m_selection.select(0);
    m_reports.clear();
    m_selection.select(0);
    m_selection.deselect(1);
    // Rows 7 and -1 lie outside the rows 0 to 2 and are ignored, by select and toggle alike.
    m_selection.select(7);
    m_selection.toggle(-1);
    EXPECT_TRUE(m_reports.empty());
    EXPECT_EQ(m_selection.SelectedItems(), QVariantList{"a"});
}

TEST_F(SelectionHelperTest, ANewModelStartsEmptyAndReportsTheSelectionItDropped) {
    m_selection.select(0);
    m_selection.select(2);
    m_reports.clear();
    ObservableList<QString> other({"x", "y"});
    QSignalSpy models(&m_selection, &SelectionHelper::modelChanged);

    m_selection.SetModel(&other);

    EXPECT_EQ(models.count(), 1);
    ASSERT_EQ(m_reports.size(), 1u);
    EXPECT_EQ(m_reports[0].added, QVariantList{});
    // Rows 0 and 2 of the old list, told as its items although the new model is already in place.
    EXPECT_EQ(m_reports[0].removed, (QVariantList{"a", "c"}));
    EXPECT_TRUE(m_selection.SelectedRows().isEmpty());
    m_selection.select(1);
    EXPECT_EQ(m_selection.SelectedItems(), QVariantList{"y"});

    m_reports.clear();
    // A selection still listening to the old list could report this removal, so the single report
    // below has to come from SetModel(nullptr).
    m_list.RemoveAt(0);
    m_selection.SetModel(nullptr);
    ASSERT_EQ(m_reports.size(), 1u) << "the old model is no longer followed";
    EXPECT_EQ(m_reports[0].removed, QVariantList{"y"});
}

class ListMarkupTest : public QmlFixture {};

TEST_F(ListMarkupTest, ItemTemplatesShowTheItemsOfAListAndFollowItsChanges) {
    FakeChild alice("Alice");
    FakeChild bob("Bob");
    ObservableList<QObject *> people({&alice});
    // Set before the page is loaded so that its bindings find the name; the engine does not take
    // ownership of the list.
    m_engine.rootContext()->setContextProperty("people", &people);
    RegisterPage("Views.List", "ListPage.qml");
    ASSERT_TRUE(m_frame->Navigate("Views.List"));
    Page *page = m_frame->Content();
    ASSERT_TRUE(WaitUntil([&] { return page->Bindings().IsInitialized(); }));
    // Looks the row up on each call, since rows come and go with the list, and tells a missing row
    // from one with no text.
    auto shown = [&](const char *name) {
        QQuickItem *item = FindItem(page, name);
        return item ? item->property("text").toString() : QString("(none)");
    };
    // The view lays out its rows when the window is polished, so a row is looked for only after
    // that.
    ASSERT_TRUE(QQuickTest::qWaitForPolish(&m_window));
    EXPECT_EQ(shown("person0"), "Alice");

    people.Append(&bob);
    ASSERT_TRUE(QQuickTest::qWaitForPolish(&m_window));
    EXPECT_EQ(shown("person1"), "Bob");
    // Only a value changes and no row is added, so the text must follow without another polish.
    bob.SetName("Robert");
    EXPECT_EQ(shown("person1"), "Robert");

    Click(FindItem(page, "person1"));
    EXPECT_EQ(page->property("lastAdded").toString(), "Robert");
    EXPECT_EQ(FindItem(page, "person1")->property("color").value<QColor>(), QColor("red"));
}

} // namespace
} // namespace brivan::ui::test
