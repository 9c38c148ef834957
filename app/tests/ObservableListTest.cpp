/*
 * Runs ObservableList through its changes and checks that contents, row signals and the count
 * signal agree after each one. A listener turns the model's signals into short texts that a table
 * of cases compares with what it expects. Further tests cover how rows appear as QVariants, with
 * records found again through the record type registry, and who owns the objects once a script has
 * seen them. The last test needs a QML engine and forces garbage collection to show that nothing
 * is deleted.
 */
#include "viewmodels/ObservableList.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QQmlEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace brivan::app {
namespace {

// What one change of the list announced, as "signal first..last".
class Announcements : public QObject {
public:
    // Passing this object as the connection's context ends the connections when either side is
    // destroyed, so the lambdas never run on a dead listener.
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
    // Hands the notes over and empties the store, so each case sees just the signals of its own
    // change.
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
    // The tester follows the model's signals for the whole test and aborts the program at the
    // first inconsistency, such as a row count that does not match the announced rows. It is
    // attached before the first change so that it sees them all.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Announcements announced(list);
    QSignalSpy counts(&list, &ObservableListModel::countChanged);

    struct Case {
        const char *name;
        std::function<void()> change;
        QStringList contents;
        QStringList announcements;
    };
    // The cases share one list and build on each other, so their order matters. After "append" the
    // list is a, b, c; the insert at the head makes it z, a, b, c; removing row 1 then drops "a",
    // not "z". A case added or moved in the middle changes the expected contents of those after
    // it.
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
        // Clears what earlier cases left in the spy; the count checked below is for this change
        // alone.
        counts.clear();
        c.change();
        EXPECT_EQ(Contents(list), c.contents);
        EXPECT_EQ(announced.Take(), c.announcements);
        EXPECT_EQ(list.rowCount(), c.contents.size());
        // The count signal is expected once for an insertion, a removal or a reset, and not at all
        // when nothing was announced or a row was merely replaced, as "changed 1..1" leaves the
        // number of rows alone. The isEmpty test comes first because first() must not be called on
        // an empty list.
        EXPECT_EQ(counts.count(),
                  c.announcements.isEmpty() || c.announcements.first().startsWith("changed") ? 0 : 1);
    }
}

// A record as the markup reads it, and an item view model.
struct Artboard {
    Q_GADGET
    Q_PROPERTY(QString Name MEMBER Name)

public:
    QString Name;
};

class Item : public QObject {
    Q_OBJECT
};

TEST(ObservableListTest, RowsShowItemViewModelsAsObjectsAndRecordsAsTheirSharedPointers) {
    auto item = std::make_shared<Item>();
    ObservableList<std::shared_ptr<Item>> items({item});
    EXPECT_EQ(items.get(0).value<QObject *>(), item.get());

    auto artboard = std::make_shared<const Artboard>(Artboard{"Home"});
    ObservableList<std::shared_ptr<const Artboard>> artboards({artboard});
    const QVariant row = artboards.data(artboards.index(0), ObservableListModel::ModelDataRole);
    // Shared pointers compare by address, so an equal copy of the record would fail.
    EXPECT_EQ(row.value<std::shared_ptr<const Artboard>>(), artboard) << "the same record, not a copy";
    // The test never calls RegisterRecord itself, so a type found here was registered by the list.
    const RecordType *type = FindRecordType(row.metaType());
    ASSERT_NE(type, nullptr) << "a list of records registers its record type";
    EXPECT_EQ(type->record(row), artboard.get());
    EXPECT_EQ(type->metaObject, &Artboard::staticMetaObject);
    // QString was never registered as a record, so the lookup gives null instead of an entry.
    EXPECT_EQ(FindRecordType(QMetaType::fromType<QString>()), nullptr);
}

// A view model that hands its lists out through invokables rather than properties.
class ListOwner : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE QObject *Shared() { return &m_shared; }
    Q_INVOKABLE QObject *Plain() { return &m_plain; }

    // Members are built in this order and destroyed in reverse. The items must stand before the
    // lists: m_shared copies m_item while it is being built, and both lists are gone before the
    // plain item that m_plain points to.
    std::shared_ptr<Item> m_item = std::make_shared<Item>();
    Item m_plainItem;
    ObservableList<std::shared_ptr<Item>> m_shared{{m_item}};
    ObservableList<Item *> m_plain{{&m_plainItem}};
};

// Whatever hands them to the markup (an invokable of the view model, the list's own get and data),
// a list and the objects in it belong to their view model, never to the collector.
TEST(ObservableListTest, NeitherAListNorTheObjectsInItAreTheCollectorsToDelete) {
    ListOwner owner;
    QQmlEngine engine;
    // The owner lives on the stack and has no parent, and newQObject would otherwise give such an
    // object to the JavaScript collector, which could then delete it.
    QQmlEngine::setObjectOwnership(&owner, QQmlEngine::CppOwnership);
    engine.globalObject().setProperty("owner", engine.newQObject(&owner));
    // A QPointer turns null when its object is destroyed, which makes a deletion visible without
    // touching freed memory.
    const QList<QPointer<QObject>> watched = {&owner.m_shared, owner.m_item.get(), &owner.m_plain,
                                              &owner.m_plainItem};
    for (int round = 0; round < 3; ++round) {
        // Fetches both lists and their items by each route a script has, then drops the references
        // so that the collector may take the wrappers. The script's last expression is its result;
        // if a line throws, the result is the error, and the assertion below prints its text.
        const QJSValue held = engine.evaluate(R"(
            var shared = owner.Shared(), plain = owner.Plain();
            var held = [shared, shared.get(0), shared.data(shared.index(0, 0), 256), plain, plain.get(0),
                        plain.data(plain.index(0, 0), 0)];
            held = shared = plain = null;
            "dropped")");
        ASSERT_EQ(held.toString(), "dropped") << held.toString().toStdString();
        engine.collectGarbage();
        // No event loop runs here, so deletions scheduled with deleteLater have to be delivered by
        // hand. Without this a wrongly scheduled deletion would go unnoticed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const auto &object : watched) {
            ASSERT_FALSE(object.isNull()) << "round " << round;
        }
    }
}

} // namespace
} // namespace brivan::app

#include "ObservableListTest.moc"
