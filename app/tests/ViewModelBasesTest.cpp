/*
 * Tests the change notification of NotificationBase and the page state that PageViewModel builds
 * on it. A sample view model sends values of several types through SetProperty, and tables of
 * cases state whether each value counts as a change. Other tests raise names directly to see which
 * notify signals follow, and move a page view model between states to check the order of its
 * events. The page tests also cover a listener that throws.
 */
#include "viewmodels/NotificationBase.h"
#include "viewmodels/PageViewModel.h"

#include "NamedCase.h"
#include "ReportedFailures.h"

#include <QDateTime>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <QTimeZone>

#include <algorithm>
#include <cctype>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace brivan::app {
namespace {

enum class Kind { First, Second };

// A view model with one property of each kind of equality, and one whose storage lives elsewhere.
class SampleViewModel : public NotificationBase {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name NOTIFY NameChanged)
    Q_PROPERTY(int Count READ Count NOTIFY CountChanged)

public:
    QString Name() const { return m_name; }
    int Count() const { return m_count; }

    bool SetName(const QString &value) { return SetProperty(m_name, value, QStringLiteral("Name")); }
    bool SetCount(int value) { return SetProperty(m_count, value, QStringLiteral("Count")); }
    // This property and the ones after it have no Q_PROPERTY, so a change to them is heard through
    // PropertyChanged alone.
    bool SetFlag(bool value) { return SetProperty(m_flag, value, QStringLiteral("Flag")); }
    bool SetKind(Kind value) { return SetProperty(m_kind, value, QStringLiteral("Kind")); }
    bool SetWhen(const QDateTime &value) { return SetProperty(m_when, value, QStringLiteral("When")); }
    bool SetOwner(QObject *value) { return SetProperty(m_owner, value, QStringLiteral("Owner")); }
    bool SetRemote(const QString &value) {
        // This overload compares the current value with the new one and leaves the storing to the
        // lambda, for values that are not a plain member of the view model. The lambda counts its
        // runs so that a test can tell whether it was called.
        return SetProperty(
            m_remote.text, value,
            [&] {
                m_remote.text = value;
                ++m_remote.writes;
            },
            QStringLiteral("Remote"));
    }
    int RemoteWrites() const { return m_remote.writes; }

signals:
    void NameChanged();
    void CountChanged();

private:
    struct Remote {
        QString text = QStringLiteral("kept");
        int writes = 0;
    };

    // These starting values are what the equality cases compare against. Changing one, say the
    // count from 3 to 4, would turn "same number" into a change and break that case.
    QString m_name = QStringLiteral("Design");
    int m_count = 3;
    bool m_flag = false;
    Kind m_kind = Kind::First;
    QDateTime m_when = QDateTime(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);
    QObject *m_owner = nullptr;
    Remote m_remote;
};

// The constructor of PageViewModel is protected, so the tests need a derived class to create one.
class SamplePageViewModel : public PageViewModel<> {
    Q_OBJECT
};

// Function-local statics keep one address for the whole run, so a case's lambda and the test body
// mean the same object. The two owners differ only in address, which is what the comparison of
// pointers looks at.
QObject &OwnerA() {
    static QObject owner;
    return owner;
}

QObject &OwnerB() {
    static QObject owner;
    return owner;
}

struct SetCase : brivan::test::NamedCase {
    std::function<bool(SampleViewModel &)> set;
    bool changed;
};

class SetPropertyTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(SetPropertyTest, AnnouncesExactlyTheChangesItStores) {
    const SetCase &c = GetParam();
    SampleViewModel vm;
    // Has to come before the connection below: the owner changes from null to the first object
    // here, and that announcement would be counted as the case's own. It also gives "same object"
    // and "no object" a value to compare with.
    vm.SetOwner(&OwnerA());
    std::vector<QString> heard;
    QObject::connect(&vm, &NotificationBase::PropertyChanged,
                     [&](const QString &name) { heard.push_back(name); });

    // The returned flag and the number of announcements must agree: true with one, false with
    // none.
    EXPECT_EQ(c.set(vm), c.changed) << c.name;
    EXPECT_EQ(heard.size(), c.changed ? 1u : 0u) << c.name;
    if (c.changed && heard.size() == 1) {
        // The second call with the same value is always a no-op.
        EXPECT_FALSE(c.set(vm)) << c.name;
        EXPECT_EQ(heard.size(), 1u) << c.name;
    }
}

// 14:00 at two hours (7200 seconds) ahead of UTC is 12:00 UTC, the instant the sample view model
// starts with. QDateTime compares instants, so setting this is no change, while one second more
// is.
const QDateTime SameInstant(QDate(2026, 5, 1), QTime(14, 0), QTimeZone(2 * 3600));

// Text compares by case, so "design" replaces "Design", and clearing a name or an owner counts as
// a change like any other. The lambdas take the view model as an argument because the test creates
// a new one for each case.
INSTANTIATE_TEST_SUITE_P(
    Equality, SetPropertyTest,
    ::testing::Values(
        SetCase{{"same text"}, [](auto &vm) { return vm.SetName(QStringLiteral("Design")); }, false},
        SetCase{
            {"text differing in case"}, [](auto &vm) { return vm.SetName(QStringLiteral("design")); }, true},
        SetCase{{"empty text"}, [](auto &vm) { return vm.SetName(QString()); }, true},
        SetCase{{"same number"}, [](auto &vm) { return vm.SetCount(3); }, false},
        SetCase{{"other number"}, [](auto &vm) { return vm.SetCount(-3); }, true},
        SetCase{{"same boolean"}, [](auto &vm) { return vm.SetFlag(false); }, false},
        SetCase{{"other boolean"}, [](auto &vm) { return vm.SetFlag(true); }, true},
        SetCase{{"same enumeration"}, [](auto &vm) { return vm.SetKind(Kind::First); }, false},
        SetCase{{"other enumeration"}, [](auto &vm) { return vm.SetKind(Kind::Second); }, true},
        SetCase{{"same instant in another zone"}, [](auto &vm) { return vm.SetWhen(SameInstant); }, false},
        SetCase{{"other instant"}, [](auto &vm) { return vm.SetWhen(SameInstant.addSecs(1)); }, true},
        SetCase{{"same object"}, [](auto &vm) { return vm.SetOwner(&OwnerA()); }, false},
        SetCase{{"other object"}, [](auto &vm) { return vm.SetOwner(&OwnerB()); }, true},
        SetCase{{"no object"}, [](auto &vm) { return vm.SetOwner(nullptr); }, true},
        SetCase{{"same value kept elsewhere"},
                [](auto &vm) { return vm.SetRemote(QStringLiteral("kept")); },
                false},
        SetCase{{"new value kept elsewhere"},
                [](auto &vm) { return vm.SetRemote(QStringLiteral("new")); },
                true}),
    brivan::test::CaseName);

// The setter may have side effects, so it must not run for an equal value: the write count stays
// at 0 after "kept" and rises to 1 with "new".
TEST(SetPropertyElsewhereTest, RunsTheSetterOnlyForANewValue) {
    SampleViewModel vm;
    EXPECT_FALSE(vm.SetRemote(QStringLiteral("kept")));
    EXPECT_EQ(vm.RemoteWrites(), 0);
    EXPECT_TRUE(vm.SetRemote(QStringLiteral("new")));
    EXPECT_EQ(vm.RemoteWrites(), 1);
}

struct NotifyCase : brivan::test::NamedCase {
    QString announced;
    int nameSignals;
    int countSignals;
};

class BindingNotificationTest : public ::testing::TestWithParam<NotifyCase> {};

TEST_P(BindingNotificationTest, ReachesTheNotifySignalsOfTheNamedProperties) {
    const NotifyCase &c = GetParam();
    SampleViewModel vm;
    QSignalSpy announcements(&vm, &NotificationBase::PropertyChanged);
    QSignalSpy nameSignals(&vm, &SampleViewModel::NameChanged);
    QSignalSpy countSignals(&vm, &SampleViewModel::CountChanged);

    // Raised directly, without setting a value, so the signals below depend on the name alone.
    vm.RaisePropertyChanged(c.announced);

    // Stops the test on a wrong count, since the next line reads the first announcement.
    ASSERT_EQ(announcements.size(), 1) << c.name;
    EXPECT_EQ(announcements.front().front().toString(), c.announced) << c.name;
    EXPECT_EQ(nameSignals.size(), c.nameSignals) << c.name;
    EXPECT_EQ(countSignals.size(), c.countSignals) << c.name;
}

// Names match exactly, including case: "count" and "NAME" reach no notify signal, although they
// are still announced through PropertyChanged. The empty name stands for all properties and
// reaches both signals with a single announcement.
INSTANTIATE_TEST_SUITE_P(Names, BindingNotificationTest,
                         ::testing::Values(NotifyCase{{"one name"}, QStringLiteral("Name"), 1, 0},
                                           NotifyCase{{"another name"}, QStringLiteral("Count"), 0, 1},
                                           NotifyCase{{"lower-case initial"}, QStringLiteral("count"), 0, 0},
                                           NotifyCase{{"empty name refreshes all"}, QString(), 1, 1},
                                           NotifyCase{{"unknown name"}, QStringLiteral("Nothing"), 0, 0},
                                           NotifyCase{{"other case inside"}, QStringLiteral("NAME"), 0, 0}),
                         brivan::test::CaseName);

// Covers a named and an empty announcement with nothing connected by the test; the stored name
// must stay as it was.
TEST(NotificationBaseTest, AnnouncingWithoutListenersDoesNothing) {
    SampleViewModel vm;
    vm.RaisePropertyChanged(QStringLiteral("Name"));
    vm.RaisePropertyChanged(QString());
    EXPECT_EQ(vm.Name(), QStringLiteral("Design"));
}

struct StateCase : brivan::test::NamedCase {
    PageState from;
    PageState to;
    bool announced;
};

class PageStateTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(PageStateTest, RaisesStateChangedBeforeLaterListenersHearOfIt) {
    const StateCase &c = GetParam();
    SamplePageViewModel vm;
    // Brings the view model to the starting state before anything is connected, so this step
    // leaves no entry in the list.
    vm.SetState(c.from);
    std::vector<std::string> heard;
    QObject::connect(&vm, &IPageViewModel::StateChanged,
                     [&](IPageViewModel *sender, StateChangeEventArgs args) {
                         EXPECT_EQ(sender, &vm) << c.name;
                         heard.push_back("StateChanged " + PageStateName(args.State).toStdString());
                     });
    // Also records the state as read at that moment, which shows that the new value is already
    // stored when the listeners run.
    QObject::connect(&vm, &NotificationBase::PropertyChanged, [&](const QString &name) {
        heard.push_back("PropertyChanged " + name.toStdString() + " " +
                        PageStateName(vm.State()).toStdString());
    });
    QSignalSpy bindings(&vm, &IPageViewModel::StatePropertyChanged);

    vm.SetState(c.to);

    EXPECT_EQ(vm.State(), c.to) << c.name;
    const std::string to = PageStateName(c.to).toStdString();
    // Both listeners write to one list, so it shows the order as well as the number of calls. For
    // LoadingToError it must hold "StateChanged Error" and then "PropertyChanged State Error"; for
    // an unchanged state it must be empty.
    const std::vector<std::string> expected =
        c.announced ? std::vector<std::string>{"StateChanged " + to, "PropertyChanged State " + to}
                    : std::vector<std::string>{};
    EXPECT_EQ(heard, expected) << c.name;
    // The notify signal that bindings use must follow the same rule: once for a change, never for
    // a repeat.
    EXPECT_EQ(bindings.size(), c.announced ? 1 : 0) << c.name;
}

// Entering the current state again is silent. Leaving Error for None is announced like any step
// forward.
INSTANTIATE_TEST_SUITE_P(
    Transitions, PageStateTest,
    ::testing::Values(StateCase{{"NoneToNone"}, PageState::None, PageState::None, false},
                      StateCase{{"LoadingToLoading"}, PageState::Loading, PageState::Loading, false},
                      StateCase{{"LoadingToError"}, PageState::Loading, PageState::Error, true},
                      StateCase{{"NoneToLoading"}, PageState::None, PageState::Loading, true},
                      StateCase{{"LoadingToLoaded"}, PageState::Loading, PageState::Loaded, true},
                      StateCase{{"ErrorToNone"}, PageState::Error, PageState::None, true}),
    brivan::test::CaseName);

TEST(PageViewModelTest, StartsInNoneAndAnnouncesOnlyTheStateAsStateChanged) {
    SamplePageViewModel vm;
    EXPECT_EQ(vm.State(), PageState::None);
    QSignalSpy events(&vm, &IPageViewModel::StateChanged);
    vm.RaisePropertyChanged(QStringLiteral("Title"));
    // An empty name refreshes every binding but does not count as a state change, so no event may
    // follow.
    vm.RaisePropertyChanged(QString());
    EXPECT_EQ(events.size(), 0);
    // Naming the state raises the event even though the value is still None: the event follows the
    // announcement and carries the current state.
    vm.RaisePropertyChanged(QStringLiteral("State"));
    ASSERT_EQ(events.size(), 1);
    // Argument 0 is the sender, argument 1 the event's data.
    EXPECT_EQ(events.front().at(1).value<StateChangeEventArgs>().State, PageState::None);
}

TEST(PageViewModelTest, AFailingStateListenerIsReportedAndOthersStillHear) {
    // Created first, so that it is in place before the listener fails and outlives the view model.
    brivan::test::ReportedFailures reported;
    SamplePageViewModel vm;
    QObject::connect(&vm, &IPageViewModel::StateChanged, [](IPageViewModel *, StateChangeEventArgs) {
        throw std::runtime_error("listener failed");
    });
    QSignalSpy announcements(&vm, &NotificationBase::PropertyChanged);

    // There is no try around this call, so an exception that got out of SetState would fail the
    // test.
    vm.SetState(PageState::Loading);

    // The failure must arrive here exactly once, while the checks below show that the other
    // listener was still called and the new state was kept.
    EXPECT_EQ(reported.Messages(), std::vector<std::string>{"listener failed"});
    EXPECT_EQ(announcements.size(), 1);
    EXPECT_EQ(vm.State(), PageState::Loading);
}

} // namespace
} // namespace brivan::app

#include "ViewModelBasesTest.moc"
