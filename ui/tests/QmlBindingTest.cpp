/*
 * Runs real QML against the Brivan module and checks that bindings, visual states, triggers and
 * converters follow C++ objects. A test builds a page on a fresh engine through Load or Create,
 * changes a view model or the target item, then reads properties of the root or the target back.
 * While a test runs, a message handler collects Qt's warnings in one process-wide list, which the
 * tests compare with what they expect. View models live on the test's stack, while the fixture
 * owns the engine and the root object.
 */
#include "NamedCase.h"
#include "bindings/ConverterRegistry.h"
#include "bindings/Visibility.h"
#include "viewmodels/PageViewModel.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Pulls the statically linked QML plugin into this binary, so that the markup's import of Brivan
// can be resolved.
Q_IMPORT_QML_PLUGIN(BrivanPlugin)

namespace brivan::ui {
namespace {

using app::PageState;

class ArtboardsSampleViewModel : public app::PageViewModel<> {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title NOTIFY TitleChanged)
    Q_PROPERTY(int Count READ Count NOTIFY CountChanged)

public:
    QString Title() const { return m_title; }
    int Count() const { return m_count; }
    // The string repeats the name declared in Q_PROPERTY; rename both together.
    void SetTitle(const QString &title) { SetProperty(m_title, title, QStringLiteral("Title")); }
    void SetCount(int count) { SetProperty(m_count, count, QStringLiteral("Count")); }

    // Changes the values the way a load does before it announces everything at once.
    void ReplaceQuietly(const QString &title, int count) {
        // Plain assignments bypass SetProperty, so nothing is announced here; the caller has to
        // follow up with RaisePropertyChanged.
        m_title = title;
        m_count = count;
    }

signals:
    void TitleChanged();
    void CountChanged();

private:
    // The first binding test relies on these defaults: it expects this title, and the singular
    // "artboard" for a count of 1.
    QString m_title = QStringLiteral("Home screen");
    int m_count = 1;
};

// Every warning of the engine fails the test that caused it.
std::vector<std::string> &Warnings() {
    // A function-level static, because the message handler is a plain function without a context
    // argument and needs somewhere to write. The list outlives each test, so SetUp has to empty
    // it.
    static std::vector<std::string> warnings;
    return warnings;
}

void RecordWarning(QtMsgType type, const QMessageLogContext &, const QString &message) {
    // Excludes the two harmless types by name instead of comparing severity: QtInfoMsg has the
    // highest numeric value of Qt's message types, so a "warning or above" comparison would let it
    // in.
    if (type != QtDebugMsg && type != QtInfoMsg) {
        Warnings().push_back(message.toStdString());
    }
}

class QmlBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Messages from an earlier test may still be here; the tests on unknown keys, for example,
        // end with one entry in the list.
        Warnings().clear();
        m_previousHandler = qInstallMessageHandler(RecordWarning);
    }

    void TearDown() override {
        // The root goes before the engine that its bindings run on. The handler is put back last,
        // so messages raised by this teardown do not reach the previous handler.
        m_root.reset();
        m_engine.reset();
        qInstallMessageHandler(m_previousHandler);
    }

    // Loads a page from the test data directory on a new engine. The fixture keeps ownership of
    // the returned object. A failed load reports the component's errors and returns null, so
    // callers assert on the result before reading anything.
    QObject *Load(const char *file) {
        m_engine = std::make_unique<QQmlEngine>();
        // The component may be local: the object it creates does not need it afterwards, only the
        // engine.
        QQmlComponent component(m_engine.get(), QUrl::fromLocalFile(QStringLiteral(BRIVAN_TEST_DATA "/") +
                                                                    QString::fromLatin1(file)));
        m_root.reset(component.create());
        if (!m_root) {
            ADD_FAILURE() << component.errorString().toStdString();
        }
        return m_root.get();
    }

    // Markup given inline, on a fresh engine, with initial values for its root's properties.
    QObject *Create(const QString &qml, const QVariantMap &initial = {}) {
        m_engine = std::make_unique<QQmlEngine>();
        QQmlComponent component(m_engine.get());
        // The URL is only a label for the markup; error messages quote it as their source.
        component.setData(qml.toUtf8(), QUrl(QStringLiteral("inline.qml")));
        // The initial values are set before creation completes, so the page starts with them
        // instead of getting them as a later change. Setting them afterwards would test a
        // different path.
        m_root.reset(component.createWithInitialProperties(initial));
        if (!m_root) {
            ADD_FAILURE() << component.errorString().toStdString();
        }
        return m_root.get();
    }

    // Needs a root, so call it only after Load or Create succeeded. An unknown property name gives
    // an invalid QVariant, which converts to false, 0 or an empty string without an error.
    QVariant Read(const char *property) const { return m_root->property(property); }
    // The markup must contain an object whose objectName is "target"; the result of findChild is
    // used without a null check.
    QVariant ReadTarget(const char *property) const {
        return m_root->findChild<QObject *>(QStringLiteral("target"))->property(property);
    }
    // Changes the target from outside its bind, the way a user action would; the two-way test then
    // looks for the value at the source.
    void WriteTarget(const char *property, const QVariant &value) {
        m_root->findChild<QObject *>(QStringLiteral("target"))->setProperty(property, value);
    }

    // Declared before the root on purpose: members are destroyed in reverse order, so the root
    // goes first even without TearDown.
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_root;
    QtMessageHandler m_previousHandler = nullptr;
};

TEST_F(QmlBindingTest, BindingsFollowTheViewModelsAnnouncements) {
    ArtboardsSampleViewModel vm;
    QObject *page = Load("BindingPage.qml");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Read("shownTitle").toString(), QString());
    EXPECT_EQ(Read("state").toString(), QString());

    // The page was loaded without a model, so this assignment is itself a change that the existing
    // bindings have to pick up.
    page->setProperty("viewModel", QVariant::fromValue(static_cast<QObject *>(&vm)));
    EXPECT_EQ(Read("shownTitle").toString(), QStringLiteral("Home screen"));
    EXPECT_EQ(page->findChild<QQuickItem *>(QStringLiteral("title"))->property("text").toString(),
              QStringLiteral("Home screen"));
    EXPECT_EQ(Read("countText").toString(), QStringLiteral("artboard"));

    vm.SetTitle(QStringLiteral("Onboarding"));
    // Zero takes the plural form, hides the list and shows the empty view; only the count of 1
    // above gave the singular.
    vm.SetCount(0);
    EXPECT_EQ(Read("shownTitle").toString(), QStringLiteral("Onboarding"));
    EXPECT_EQ(Read("countText").toString(), QStringLiteral("artboards"));
    EXPECT_FALSE(Read("listShown").toBool());
    EXPECT_TRUE(Read("emptyShown").toBool());

    // Values changed without an announcement stay unseen until an empty name refreshes them all.
    vm.ReplaceQuietly(QStringLiteral("Checkout"), 12);
    EXPECT_EQ(Read("shownTitle").toString(), QStringLiteral("Onboarding"));
    // The page catches up with both properties from this one call: the title becomes "Checkout"
    // and the count 12, which also brings the list back.
    vm.RaisePropertyChanged(QString());
    EXPECT_EQ(Read("shownTitle").toString(), QStringLiteral("Checkout"));
    EXPECT_EQ(Read("shownCount").toInt(), 12);
    EXPECT_TRUE(Read("listShown").toBool());
    EXPECT_FALSE(Read("emptyShown").toBool());

    // The message after << is evaluated only when the check fails, which means the list has an
    // entry; front() is therefore never called on an empty vector.
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

TEST_F(QmlBindingTest, VisualStatesFollowThePageState) {
    ArtboardsSampleViewModel vm;
    QObject *page = Load("BindingPage.qml");
    ASSERT_NE(page, nullptr);
    page->setProperty("viewModel", QVariant::fromValue(static_cast<QObject *>(&vm)));

    // The order matters: Loading is entered from None and again from Loaded, and the walk ends
    // back in None, so the page must leave each state as well as enter it.
    const struct {
        PageState state;
        const char *visualState;
    } steps[] = {{PageState::None, ""},
                 {PageState::Loading, "LoadingState"},
                 {PageState::Loaded, "LoadedState"},
                 {PageState::Loading, "LoadingState"},
                 {PageState::Error, "ErrorState"},
                 {PageState::None, ""}};
    for (const auto &step : steps) {
        const std::string name = app::PageStateName(step.state).toStdString();
        vm.SetState(step.state);
        EXPECT_EQ(Read("state").toString().toStdString(), step.visualState) << name;
        // Compares the enumerator's number as the markup sees it, independently of the visual
        // state's name.
        EXPECT_EQ(Read("shownState").toInt(), static_cast<int>(step.state)) << name;
    }
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

// The trigger reads its state name only when the model is assigned or changes state, so the markup's
// constant name must be in place before the model's binding is first evaluated, whatever the order
// of the two lines.
TEST_F(QmlBindingTest, TriggersOfAPageCreatedAroundABusyViewModelStartActive) {
    const struct {
        const char *name;
        const char *trigger;
    } cases[] = {
        {"name first", R"(DataTrigger { id: trigger; stateOfModel: "Loading"; model: page.viewModel })"},
        {"model first", R"(DataTrigger { id: trigger; model: page.viewModel; stateOfModel: "Loading" })"},
    };
    for (const auto &c : cases) {
        ArtboardsSampleViewModel vm;
        // The model is busy before the page exists, so no state change follows its assignment. The
        // trigger can become active only by comparing at the assignment itself.
        vm.SetState(PageState::Loading);
        const QString qml = QStringLiteral(R"(
            import QtQuick
            import Brivan
            Item {
                id: page
                property PageViewModel viewModel
                readonly property bool loading: trigger.active
                %1
            })")
                                .arg(QString::fromLatin1(c.trigger));
        ASSERT_NE(Create(qml, {{"viewModel", QVariant::fromValue<QObject *>(&vm)}}), nullptr) << c.name;
        EXPECT_TRUE(Read("loading").toBool()) << c.name;
        // Proves that the trigger also follows the model after creation and did not just read it
        // once.
        vm.SetState(PageState::Loaded);
        EXPECT_FALSE(Read("loading").toBool()) << c.name;
        // The root goes while the view model is still alive and before the next pass replaces the
        // engine. Warnings raised by its destruction are covered by the check below.
        m_root.reset();
        EXPECT_TRUE(Warnings().empty()) << c.name << ": " << Warnings().front();
    }
}

TEST_F(QmlBindingTest, PageStatesDeclaresTheThreeVisualStatesOfAPage) {
    // Without the error state, PageState::Error must show neither a visual state nor a flag, while
    // the other states behave the same in both variants.
    for (const bool withErrorState : {true, false}) {
        const std::string variant = withErrorState ? "three states" : "without an error state";
        ArtboardsSampleViewModel vm;
        ASSERT_NE(
            Create(QStringLiteral(R"(
            import QtQuick
            import Brivan
            Item {
                id: page
                property QtObject viewModel
                property bool withErrorState
                readonly property string shown: states.state
                readonly property string flags: (states.loading ? "loading" : "") + (states.loaded ? "loaded" : "")
                                                + (states.error ? "error" : "")
                PageStates { id: states; model: page.viewModel; withErrorState: page.withErrorState }
            })"),
                   {{"viewModel", QVariant::fromValue<QObject *>(&vm)}, {"withErrorState", withErrorState}}),
            nullptr);
        // Built inside the loop because the Error row depends on the variant. The flags are joined
        // into one string, so two flags set at once would read "loadingloaded" and fail. The last
        // row checks that Loading is reached again after Error, declared or not.
        const struct {
            PageState state;
            const char *visualState;
            const char *flags;
        } steps[] = {{PageState::None, "", ""},
                     {PageState::Loading, "LoadingState", "loading"},
                     {PageState::Loaded, "LoadedState", "loaded"},
                     {PageState::Error, withErrorState ? "ErrorState" : "", withErrorState ? "error" : ""},
                     {PageState::Loading, "LoadingState", "loading"}};
        for (const auto &step : steps) {
            vm.SetState(step.state);
            const std::string name = variant + ", " + app::PageStateName(step.state).toStdString();
            EXPECT_EQ(Read("shown").toString().toStdString(), step.visualState) << name;
            EXPECT_EQ(Read("flags").toString().toStdString(), step.flags) << name;
        }
        m_root.reset();
        EXPECT_TRUE(Warnings().empty()) << variant << ": " << Warnings().front();
    }
}

TEST_F(QmlBindingTest, ConvertersAnswerMarkupByKey) {
    QObject *page = Load("BindingPage.qml");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Read("spotColor").value<QColor>(), QColor(236, 67, 51, 128));
    EXPECT_EQ(Read("picture").toUrl(), QUrl(QStringLiteral("https://cdn.example.com/p/1.png")));
    // Only the ending is compared, which leaves the number of seconds open.
    EXPECT_TRUE(Read("justNow").toString().endsWith(QStringLiteral(" seconds ago")))
        << Read("justNow").toString().toStdString();
    EXPECT_TRUE(Read("checked").toBool());
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

// The page itself must still load: the unknown key costs one warning, not the whole component.
// This holds only while no test registers a converter under "Missing".
TEST_F(QmlBindingTest, AnUnknownKeyIsAScriptErrorNamingIt) {
    ASSERT_NE(Load("UnknownConverter.qml"), nullptr);
    // Asserted rather than expected, because the next check calls front(), which needs at least
    // one entry.
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings().front().find("No value converter has the key \"Missing\""), std::string::npos)
        << Warnings().front();
}

// What a bind names by key, the registry finds; the target shows the converted value.
struct BindCase : brivan::test::NamedCase {
    // The property to bind, written into the markup as the name after "Bind on" and read back by
    // the same name.
    QString target;
    QString converter;
    // Left as {} it is an invalid QVariant, meaning no value at all. The cases treat that like
    // false: BoolToVisibility hides the target and InvertBoolToVisibility shows it.
    QVariant value;
    // Its meaning depends on the converter. Pluralize takes both forms split by a bar: with
    // "artboard|artboards" the value 1 gives the first and 2 the second.
    QVariant parameter;
    // Compared as a QVariant, so give it the type of the target property. In the colour case
    // "#80ec4333" puts alpha first: 80 is 128, ec is 236, 43 is 67 and 33 is 51, hence QColor(236,
    // 67, 51, 128).
    QVariant shown;
};

// Uses WithParamInterface instead of TestWithParam, which would bring in a second ::testing::Test
// base beside the one of the fixture.
class BindConverterTest : public QmlBindingTest, public ::testing::WithParamInterface<BindCase> {};

TEST_P(BindConverterTest, ShowsTheConvertedValue) {
    const BindCase &c = GetParam();
    const QString qml = QStringLiteral(R"(
        import QtQuick
        import Brivan
        Item {
            property var value
            property var parameter
            Text {
                objectName: "target"
                Bind on %1 { source: value; converter: "%2"; converterParameter: parameter }
            }
        })")
                            .arg(c.target, c.converter);
    // Value and parameter travel as root properties, not as text in the markup, so they keep their
    // C++ types and an absent value stays absent.
    ASSERT_NE(Create(qml, {{"value", c.value}, {"parameter", c.parameter}}), nullptr) << c.name;
    EXPECT_EQ(ReadTarget(c.target.toLatin1().constData()), c.shown) << c.name;
    EXPECT_TRUE(Warnings().empty()) << c.name << ": " << Warnings().front();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, BindConverterTest,
    ::testing::Values(
        BindCase{{"visible_from_true"}, "visible", "BoolToVisibility", true, {}, true},
        BindCase{{"visible_from_false"}, "visible", "BoolToVisibility", false, {}, false},
        BindCase{{"visible_from_absent"}, "visible", "BoolToVisibility", {}, {}, false},
        BindCase{{"invert_visible_from_true"}, "visible", "InvertBoolToVisibility", true, {}, false},
        BindCase{{"invert_visible_from_absent"}, "visible", "InvertBoolToVisibility", {}, {}, true},
        BindCase{{"pluralize_one"},
                 "text",
                 "Pluralize",
                 1,
                 QStringLiteral("artboard|artboards"),
                 QStringLiteral("artboard")},
        BindCase{{"pluralize_two"},
                 "text",
                 "Pluralize",
                 2,
                 QStringLiteral("artboard|artboards"),
                 QStringLiteral("artboards")},
        BindCase{{"hex_to_color"},
                 "color",
                 "HexToColor",
                 QStringLiteral("#80ec4333"),
                 {},
                 QColor(236, 67, 51, 128)},
        BindCase{{"is_checked_into_visible"},
                 "visible",
                 "IsChecked",
                 QStringLiteral("#ec4333"),
                 QStringLiteral("#00ff00"),
                 false}),
    brivan::test::CaseName);

// A view model's flag, and a visibility of its own, for two-way binds on `visible`.
class FlagHolder : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Flag MEMBER m_flag NOTIFY FlagChanged)
    Q_PROPERTY(brivan::ui::Visibility Shown MEMBER m_shown NOTIFY ShownChanged)

public:
    // Being a MEMBER property, it emits its NOTIFY signal when a write through the property system
    // changes the value; assigning the field directly announces nothing. True makes the target
    // start shown with BoolToVisibility and hidden with the inverted converter.
    bool m_flag = true;
    // Collapsed makes the target start hidden in the case that binds this property.
    Visibility m_shown = Visibility::Collapsed;

signals:
    void FlagChanged();
    void ShownChanged();
};

TEST_F(QmlBindingTest, AVisibleTargetWritesItsVisibilityBack) {
    // Each row gives the visibility at the start and the source value expected after hiding and
    // after showing. In the inverted row Flag starts true, so the target is hidden; showing it
    // writes false and hiding it again writes true. The last row expects the Visibility enumerator
    // itself, not a bool.
    const struct {
        const char *name;
        const char *path;
        const char *converter;
        bool shownAtFirst;
        QVariant writtenWhenHidden;
        QVariant writtenWhenShown;
    } cases[] = {
        {"bool_to_visibility", "Flag", "BoolToVisibility", true, false, true},
        {"invert_bool_to_visibility", "Flag", "InvertBoolToVisibility", false, true, false},
        {"visibility_without_converter", "Shown", "", false, QVariant::fromValue(Visibility::Collapsed),
         QVariant::fromValue(Visibility::Visible)},
    };
    for (const auto &c : cases) {
        // A new holder for each row, so values written back by one row do not become the starting
        // values of the next.
        FlagHolder holder;
        const QString qml = QStringLiteral(R"(
            import QtQuick
            import Brivan
            Item {
                property QtObject holder
                Item {
                    objectName: "target"
                    Bind on visible { source: holder; path: "%1"; mode: Bind.TwoWay; converter: "%2" }
                }
            })")
                                .arg(QString::fromLatin1(c.path), QString::fromLatin1(c.converter));
        ASSERT_NE(Create(qml, {{"holder", QVariant::fromValue<QObject *>(&holder)}}), nullptr) << c.name;
        // The visible property reports effective visibility, so this also depends on the root item
        // being visible.
        EXPECT_EQ(ReadTarget("visible").toBool(), c.shownAtFirst) << c.name;

        // The opposite of the starting value comes first: writing the value the target already has
        // would be no change, and nothing would be carried back. The second write then returns to
        // the start and checks the other direction.
        for (const bool shown : {!c.shownAtFirst, c.shownAtFirst}) {
            WriteTarget("visible", shown);
            EXPECT_EQ(holder.property(c.path), shown ? c.writtenWhenShown : c.writtenWhenHidden)
                << c.name << (shown ? ", shown" : ", hidden");
        }
        EXPECT_TRUE(Warnings().empty()) << c.name << ": " << Warnings().front();
    }
}

TEST_F(QmlBindingTest, BindsAndScriptsShareOneRegistry) {
    class Bracket : public IValueConverter {
    public:
        QVariant Convert(const QVariant &value, const QVariant &) const override {
            return QStringLiteral("[%1]").arg(value.toString());
        }
        QVariant ConvertBack(const QVariant &value, const QVariant &) const override { return value; }
    };
    // Registered before Create because both the script and the bind look the key up while the page
    // is being built. The test does not remove the entry, so the key should not be reused for
    // something else in this binary.
    ConverterRegistry::Application().Add(QStringLiteral("Bracket"), std::make_shared<Bracket>());
    ASSERT_NE(Create(QStringLiteral(R"(
        import QtQuick
        import Brivan
        Item {
            readonly property string scripted: Converters.Convert("Bracket", "a")
            Text { objectName: "target"; Bind on text { source: "b"; converter: "Bracket" } }
        })")),
              nullptr);
    // The script's "a" and the bind's "b" go through the same Bracket object, so both come back in
    // brackets.
    EXPECT_EQ(Read("scripted").toString(), QStringLiteral("[a]"));
    EXPECT_EQ(ReadTarget("text").toString(), QStringLiteral("[b]"));
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

TEST_F(QmlBindingTest, ABindNamingAnUnknownKeySetsNothingAndSaysWhichKey) {
    ASSERT_NE(Create(QStringLiteral(R"(
        import QtQuick
        import Brivan
        Item {
            Text { objectName: "target"; Bind on text { source: "b"; converter: "Missing" } }
        })")),
              nullptr);
    // The text keeps its default: the unconverted "b" must not slip through when the converter
    // cannot be found.
    EXPECT_EQ(ReadTarget("text").toString(), QString());
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings().front().find("No value converter has the key \"Missing\""), std::string::npos)
        << Warnings().front();
}

} // namespace
} // namespace brivan::ui

#include "QmlBindingTest.moc"
