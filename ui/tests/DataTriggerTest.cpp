/*
 * Drives DataTrigger against small page view models and checks when its active answer changes.
 * Each table case sets a state name, assigns a model, checks the answer, runs one action and
 * checks again. Together the cases pin down that the name is compared when a model is assigned or
 * changes state, not when the name itself changes, and that clearing the model leaves the last
 * answer standing. The separate tests cover a trigger without a model, a destroyed model, a
 * refused object and the number of change signals.
 */
#include "DataTrigger.h"

#include "NamedCase.h"
#include "viewmodels/PageViewModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace brivan::ui {
namespace {

using app::PageState;

class SampleViewModel : public app::PageViewModel<> {
    Q_OBJECT

public:
    explicit SampleViewModel(PageState state = PageState::None) { SetState(state); }
};

// Q_OBJECT gives the class a meta-object name of its own, which the refusal warning is expected to
// contain; without the macro className() would answer QObject.
class PlainObject : public QObject {
    Q_OBJECT
};

struct TriggerCase : brivan::test::NamedCase {
    // Must equal the state's name exactly, case included: "loading" does not match
    // PageState::Loading.
    QString stateOfModel;
    PageState initial;
    // What happens after the trigger got its model; it may replace or clear it.
    std::function<void(DataTrigger &, SampleViewModel &model, SampleViewModel &other)> act;
    // Checked after the model is assigned and before act runs, so a case shows whether the action
    // changed the answer or left it alone.
    bool activeBefore;
    bool activeAfter;
};

class DataTriggerTest : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(DataTriggerTest, FollowsThePageStateOfItsModel) {
    const TriggerCase &c = GetParam();
    SampleViewModel model(c.initial);
    SampleViewModel other(PageState::Loaded);
    // Declared after both models, so it is destroyed first and they outlive it.
    DataTrigger trigger;
    // The name goes in before the model because assigning the model is what compares the two; a
    // name set afterwards would wait for the next state change.
    trigger.SetStateOfModel(c.stateOfModel);
    trigger.SetModel(&model);
    EXPECT_EQ(trigger.IsActive(), c.activeBefore) << c.name;

    c.act(trigger, model, other);

    EXPECT_EQ(trigger.IsActive(), c.activeAfter) << c.name;
}

// The lambda at the end turns each case's name into part of the test name, so names must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataTriggerTest,
    ::testing::Values(
        TriggerCase{
            {"ModelInItsState"}, "Loading", PageState::Loading, [](auto &, auto &, auto &) {}, true, true},
        TriggerCase{{"ModelInNone"}, "Loading", PageState::None, [](auto &, auto &, auto &) {}, false, false},
        TriggerCase{{"StateReached"},
                    "Loaded",
                    PageState::Loading,
                    [](auto &, auto &model, auto &) { model.SetState(PageState::Loaded); },
                    false,
                    true},
        TriggerCase{{"StateLeft"},
                    "Loading",
                    PageState::Loading,
                    [](auto &, auto &model, auto &) { model.SetState(PageState::Error); },
                    true,
                    false},
        TriggerCase{{"NamesCompareExactly"},
                    "loading",
                    PageState::Loading,
                    [](auto &, auto &, auto &) {},
                    false,
                    false},
        TriggerCase{{"NoneIsAStateName"}, "None", PageState::None, [](auto &, auto &, auto &) {}, true, true},
        TriggerCase{{"EmptyNameMatchesNoState"},
                    "",
                    PageState::None,
                    // A value outside the enumeration has no name either: it must not count as a match.
                    [](auto &, auto &model, auto &) { model.SetState(static_cast<PageState>(97)); },
                    false,
                    false},
        TriggerCase{{"NullModelKeepsTheLastAnswer"},
                    "Loading",
                    PageState::Loading,
                    [](auto &trigger, auto &model, auto &) {
                        trigger.SetModel(nullptr);
                        // The cleared model must go unheard: if it were still followed, leaving
                        // Loading would turn the answer false.
                        model.SetState(PageState::Loaded);
                    },
                    true,
                    true},
        TriggerCase{{"NewModelIsReadAtOnce"},
                    "Loaded",
                    PageState::Loading,
                    [](auto &trigger, auto &, auto &other) { trigger.SetModel(&other); },
                    false,
                    true},
        TriggerCase{{"OldModelNoLongerCounts"},
                    "Loaded",
                    PageState::Loading,
                    [](auto &trigger, auto &model, auto &other) {
                        trigger.SetModel(&other);
                        // The answer is already true because other is Loaded; hearing the old
                        // model's Error would turn it false.
                        model.SetState(PageState::Error);
                    },
                    false,
                    true},
        TriggerCase{{"NewModelIsFollowed"},
                    "Loaded",
                    PageState::Loading,
                    [](auto &trigger, auto &, auto &other) {
                        trigger.SetModel(&other);
                        // The assignment makes the trigger active first, since other starts as
                        // Loaded; the expected false proves that this later change arrived.
                        other.SetState(PageState::Error);
                    },
                    false,
                    false},
        TriggerCase{{"ChangedNameWaitsForTheNextStateChange"},
                    "Loading",
                    PageState::Error,
                    [](auto &trigger, auto &, auto &) { trigger.SetStateOfModel(QStringLiteral("Error")); },
                    false,
                    false},
        TriggerCase{{"ChangedNameCountsAtTheNextAssignmentOfTheSameModel"},
                    "Loading",
                    PageState::Error,
                    [](auto &trigger, auto &model, auto &) {
                        // Changing the name alone leaves the answer false although the model is in
                        // Error. The assignment below compares again even though the pointer is
                        // the same.
                        trigger.SetStateOfModel(QStringLiteral("Error"));
                        trigger.SetModel(&model);
                    },
                    false,
                    true},
        TriggerCase{{"SameModelAssignedAgainIsFollowedOnce"},
                    "Loaded",
                    PageState::Loading,
                    [](auto &trigger, auto &model, auto &) {
                        // Assigning the same model twice must not leave two subscriptions. Loaded
                        // turns the answer true, clearing the model must end all following, and a
                        // leftover subscription would let Error turn it false.
                        trigger.SetModel(&model);
                        model.SetState(PageState::Loaded);
                        trigger.SetModel(nullptr);
                        model.SetState(PageState::Error);
                    },
                    false,
                    true},
        TriggerCase{{"ChangedNameAppliesToLaterStates"},
                    "Loading",
                    PageState::Loading,
                    [](auto &trigger, auto &model, auto &) {
                        // The new name takes effect with the state change below: Loaded matches
                        // it, while the old name would have given false.
                        trigger.SetStateOfModel(QStringLiteral("Loaded"));
                        model.SetState(PageState::Loaded);
                    },
                    true,
                    true},
        TriggerCase{{"ChangedNameWithoutModelKeepsTheLastAnswer"},
                    "Loading",
                    PageState::Loading,
                    [](auto &trigger, auto &, auto &) {
                        trigger.SetModel(nullptr);
                        trigger.SetStateOfModel(QStringLiteral("Error"));
                    },
                    true,
                    true}),
    [](const auto &info) { return info.param.name; });

TEST(DataTriggerLifetimeTest, StartsInactiveWithoutModel) {
    DataTrigger trigger;
    // A missing model does not count as a model in PageState::None, so even this name must not
    // match.
    trigger.SetStateOfModel(QStringLiteral("None"));
    EXPECT_FALSE(trigger.IsActive());
    EXPECT_EQ(trigger.Model(), nullptr);
}

TEST(DataTriggerLifetimeTest, OutlivesItsModel) {
    DataTrigger trigger;
    trigger.SetStateOfModel(QStringLiteral("Loading"));
    {
        // The block's end destroys the model while the trigger still refers to it. Model() must
        // then answer null rather than a dangling pointer, and the trigger must accept another
        // model.
        SampleViewModel model(PageState::Loading);
        trigger.SetModel(&model);
    }
    EXPECT_EQ(trigger.Model(), nullptr);
    EXPECT_TRUE(trigger.IsActive());
    SampleViewModel next(PageState::Error);
    trigger.SetModel(&next);
    EXPECT_FALSE(trigger.IsActive());
}

TEST(DataTriggerLifetimeTest, RefusesAModelThatIsNotAPageViewModelWithOneWarning) {
    QStringList warnings;
    // A Qt message handler is a plain function pointer, so the lambda cannot capture the list; it
    // reaches it through this static pointer, set anew on each run.
    static QStringList *caught = nullptr;
    caught = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &message) { caught->append(message); });
    SampleViewModel model(PageState::Loading);
    PlainObject plain;
    DataTrigger trigger;
    trigger.SetStateOfModel(QStringLiteral("Loading"));
    trigger.SetModel(&model);
    ASSERT_TRUE(trigger.IsActive());

    trigger.SetModel(&plain);
    // Repeating the refused object must not repeat the warning, hence the expected count of 1.
    trigger.SetModel(&plain);
    // Restored before the checks and before the local list, which the handler writes to, goes out
    // of scope.
    qInstallMessageHandler(previous);

    EXPECT_EQ(trigger.Model(), nullptr);
    EXPECT_TRUE(trigger.IsActive()) << "refused like a null model: the last answer stays";
    ASSERT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings.first().contains("PlainObject is not a page view model"))
        << warnings.first().toStdString();
}

TEST(DataTriggerLifetimeTest, AnnouncesOnlyRealChangesOfItsAnswer) {
    SampleViewModel model(PageState::Loading);
    DataTrigger trigger;
    // The spy must exist before the model is assigned to catch the first change. Assigning the
    // Loading model emits once, the repeated state and the bare announcement add nothing, and
    // Loaded emits again: 2 in total.
    QSignalSpy answers(&trigger, &DataTrigger::activeChanged);
    trigger.SetStateOfModel(QStringLiteral("Loading"));
    trigger.SetModel(&model);
    model.SetState(PageState::Loading);
    model.RaisePropertyChanged(QStringLiteral("State"));
    model.SetState(PageState::Loaded);
    EXPECT_EQ(answers.size(), 2);
}

} // namespace
} // namespace brivan::ui

#include "DataTriggerTest.moc"
