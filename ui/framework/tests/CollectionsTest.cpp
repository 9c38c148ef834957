#include "FakeViewModel.h"
#include "QmlFixture.h"
#include "TestWait.h"

#include "collections/ObservableList.h"
#include "collections/SelectionHelper.h"
#include "pages/Page.h"

#include <QAbstractItemModelTester>
#include <QQmlContext>
#include <QSignalSpy>
#include <QtQuickTest/quicktest.h>

#include <functional>

using brivan::test::WaitUntil;

namespace brivan::ui::test {
namespace {

// What one change of the list announced, as "signal first..last".
class Announcements : public QObject {
public:
    explicit Announcements(QAbstractItemModel &model) {
        connect(&model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &, int first, int last) { Note("inserted", first, last); });
        connect(&model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex &, int first, int last) { Note("removed", first, last); });
        connect(&model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &from, const QModelIndex &to) {
                    Note("changed", from.row(), to.row());
                });
        connect(&model, &QAbstractItemModel::modelReset, this, [this] { m_seen.append("reset"); });
    }
    QStringList Take() { return std::exchange(m_seen, {}); }

private:
    void Note(const char *what, int first, int last) {
        m_seen.append(QString("%1 %2..%3").arg(what).arg(first).arg(last));
    }
    QStringList m_seen;
};

QStringList Contents(const ObservableList<QString> &list) {
    return QStringList(list.begin(), list.end());
}

TEST(ObservableListTest, EveryChangeIsAnnouncedWithItsRows) {
    ObservableList<QString> list({"a", "b"});
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Announcements announced(list);
    QSignalSpy counts(&list, &ObservableListModel::countChanged);

    struct Case {
        const char *name;
        std::function<void()> change;
        QStringList contents;
        QStringList announcements;
    };
    const Case cases[] = {
        {"append", [&] { list.Append("c"); }, {"a", "b", "c"}, {"inserted 2..2"}},
        {"insert at the head", [&] { list.Insert(0, "z"); }, {"z", "a", "b", "c"}, {"inserted 0..0"}},
        {"remove at", [&] { list.RemoveAt(1); }, {"z", "b", "c"}, {"removed 1..1"}},
        {"remove by value", [&] { EXPECT_TRUE(list.Remove("c")); }, {"z", "b"}, {"removed 2..2"}},
        {"remove a missing value", [&] { EXPECT_FALSE(list.Remove("q")); }, {"z", "b"}, {}},
        {"replace", [&] { list.Replace(1, "y"); }, {"z", "y"}, {"changed 1..1"}},
        {"reset",
         [&] {
             list.Reset({"1", "2", "3"});
         },
         {"1", "2", "3"},
         {"reset"}},
        {"insert past the end",
         [&] { EXPECT_THROW(list.Insert(4, "x"), std::out_of_range); },
         {"1", "2", "3"},
         {}},
        {"remove outside", [&] { EXPECT_THROW(list.RemoveAt(-1), std::out_of_range); }, {"1", "2", "3"}, {}},
        {"clear", [&] { list.Clear(); }, {}, {"reset"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        counts.clear();
        c.change();
        EXPECT_EQ(Contents(list), c.contents);
        EXPECT_EQ(announced.Take(), c.announcements);
        EXPECT_EQ(list.rowCount(), c.contents.size());
        EXPECT_EQ(counts.count(),
                  c.announcements.isEmpty() || c.announcements.first().startsWith("changed") ? 0 : 1);
    }
}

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
    m_selection.select(7);
    m_selection.toggle(-1);
    EXPECT_TRUE(m_reports.empty());
    EXPECT_EQ(m_selection.SelectedItems(), QVariantList{"a"});
}

class ListMarkupTest : public QmlFixture {};

TEST_F(ListMarkupTest, ItemTemplatesShowTheItemsOfAListAndFollowItsChanges) {
    FakeChild alice("Alice");
    FakeChild bob("Bob");
    ObservableList<QObject *> people({&alice});
    m_engine.rootContext()->setContextProperty("people", &people);
    RegisterPage("Views.List", "ListPage.qml");
    ASSERT_TRUE(m_frame->Navigate("Views.List"));
    Page *page = m_frame->Content();
    ASSERT_TRUE(WaitUntil([&] { return page->Bindings().IsInitialized(); }));
    auto shown = [&](const char *name) {
        QQuickItem *item = FindItem(page, name);
        return item ? item->property("text").toString() : QString("(none)");
    };
    ASSERT_TRUE(QQuickTest::qWaitForPolish(&m_window));
    EXPECT_EQ(shown("person0"), "Alice");

    people.Append(&bob);
    ASSERT_TRUE(QQuickTest::qWaitForPolish(&m_window));
    EXPECT_EQ(shown("person1"), "Bob");
    bob.SetName("Robert");
    EXPECT_EQ(shown("person1"), "Robert");

    Click(FindItem(page, "person1"));
    EXPECT_EQ(page->property("lastAdded").toString(), "Robert");
    EXPECT_EQ(FindItem(page, "person1")->property("color").value<QColor>(), QColor("red"));
}

} // namespace
} // namespace brivan::ui::test
