#include "viewmodels/PageViewModel.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

Q_IMPORT_QML_PLUGIN(BrivanPlugin)

namespace brivan::ui {
namespace {

using app::PageState;

class ArtboardsSampleViewModel : public app::PageViewModel {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title NOTIFY TitleChanged)
    Q_PROPERTY(int Count READ Count NOTIFY CountChanged)

public:
    QString Title() const { return m_title; }
    int Count() const { return m_count; }
    void SetTitle(const QString &title) { SetProperty(m_title, title, QStringLiteral("Title")); }
    void SetCount(int count) { SetProperty(m_count, count, QStringLiteral("Count")); }

    // Changes the values the way a load does before it announces everything at once.
    void ReplaceQuietly(const QString &title, int count) {
        m_title = title;
        m_count = count;
    }

signals:
    void TitleChanged();
    void CountChanged();

private:
    QString m_title = QStringLiteral("Home screen");
    int m_count = 1;
};

// Every warning of the engine fails the test that caused it.
std::vector<std::string> &Warnings() {
    static std::vector<std::string> warnings;
    return warnings;
}

void RecordWarning(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type != QtDebugMsg && type != QtInfoMsg) {
        Warnings().push_back(message.toStdString());
    }
}

class QmlBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Warnings().clear();
        m_previousHandler = qInstallMessageHandler(RecordWarning);
    }

    void TearDown() override {
        m_root.reset();
        m_engine.reset();
        qInstallMessageHandler(m_previousHandler);
    }

    QObject *Load(const char *file) {
        m_engine = std::make_unique<QQmlEngine>();
        QQmlComponent component(m_engine.get(), QUrl::fromLocalFile(QStringLiteral(BRIVAN_TEST_DATA "/") +
                                                                    QString::fromLatin1(file)));
        m_root.reset(component.create());
        if (!m_root) {
            ADD_FAILURE() << component.errorString().toStdString();
        }
        return m_root.get();
    }

    QVariant Read(const char *property) const { return m_root->property(property); }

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

    page->setProperty("viewModel", QVariant::fromValue(static_cast<QObject *>(&vm)));
    EXPECT_EQ(Read("shownTitle").toString(), QStringLiteral("Home screen"));
    EXPECT_EQ(page->findChild<QQuickItem *>(QStringLiteral("title"))->property("text").toString(),
              QStringLiteral("Home screen"));
    EXPECT_EQ(Read("countText").toString(), QStringLiteral("artboard"));

    vm.SetTitle(QStringLiteral("Onboarding"));
    vm.SetCount(0);
    EXPECT_EQ(Read("shownTitle").toString(), QStringLiteral("Onboarding"));
    EXPECT_EQ(Read("countText").toString(), QStringLiteral("artboards"));
    EXPECT_FALSE(Read("listShown").toBool());
    EXPECT_TRUE(Read("emptyShown").toBool());

    // Values changed without an announcement stay unseen until an empty name refreshes them all.
    vm.ReplaceQuietly(QStringLiteral("Checkout"), 12);
    EXPECT_EQ(Read("shownTitle").toString(), QStringLiteral("Onboarding"));
    vm.RaisePropertyChanged(QString());
    EXPECT_EQ(Read("shownTitle").toString(), QStringLiteral("Checkout"));
    EXPECT_EQ(Read("shownCount").toInt(), 12);
    EXPECT_TRUE(Read("listShown").toBool());
    EXPECT_FALSE(Read("emptyShown").toBool());

    EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

TEST_F(QmlBindingTest, VisualStatesFollowThePageState) {
    ArtboardsSampleViewModel vm;
    QObject *page = Load("BindingPage.qml");
    ASSERT_NE(page, nullptr);
    page->setProperty("viewModel", QVariant::fromValue(static_cast<QObject *>(&vm)));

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
        EXPECT_EQ(Read("shownState").toInt(), static_cast<int>(step.state)) << name;
    }
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

TEST_F(QmlBindingTest, ConvertersAnswerMarkupByKey) {
    QObject *page = Load("BindingPage.qml");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Read("spotColor").value<QColor>(), QColor(236, 67, 51, 128));
    EXPECT_EQ(Read("picture").toUrl(), QUrl(QStringLiteral("https://cdn.example.com/p/1.png")));
    EXPECT_TRUE(Read("justNow").toString().endsWith(QStringLiteral(" seconds ago")))
        << Read("justNow").toString().toStdString();
    EXPECT_TRUE(Read("checked").toBool());
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

TEST_F(QmlBindingTest, AnUnknownKeyIsAScriptErrorNamingIt) {
    ASSERT_NE(Load("UnknownConverter.qml"), nullptr);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings().front().find("No value converter has the key \"Missing\""), std::string::npos)
        << Warnings().front();
}

} // namespace
} // namespace brivan::ui

#include "QmlBindingTest.moc"
