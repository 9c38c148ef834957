#pragma once

#include "FakeViewModelResolver.h"
#include "navigation/Frame.h"
#include "navigation/PageRegistry.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include <ostream>

// Failure messages show texts as texts.
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}

namespace brivan::ui::test {

// Every QML or Qt warning during a test fails it: a page with a broken binding or a missing name
// shows up here rather than as a blank control.
class WarningTrap {
public:
    WarningTrap();
    ~WarningTrap();
    // Hands over what was caught so far and forgets it.
    QStringList Take();

private:
    QtMessageHandler m_previous;
};

inline QUrl TestPage(const QString &file) {
    return QUrl::fromLocalFile(QStringLiteral(BRIVAN_TEST_DATA "/") + file);
}

// Finds an item by objectName among the visual and object children alike.
QQuickItem *FindItem(QObject *root, const QString &name);

// A window with a frame filling it, on a fresh engine that imports the module "Brivan" and resolves
// view models from m_viewModels.
class QmlFixture : public ::testing::Test {
protected:
    QmlFixture();
    ~QmlFixture() override;

    void TearDown() override;

    // Registers the test pages under the names the tests navigate to.
    void RegisterPage(const QString &pageType, const QString &file);
    void Click(QQuickItem *item);

    WarningTrap m_warnings;
    QQmlEngine m_engine;
    std::shared_ptr<brivan::test::FakeViewModelResolver> m_viewModels =
        std::make_shared<brivan::test::FakeViewModelResolver>();
    std::shared_ptr<PageRegistry> m_registry = std::make_shared<PageRegistry>();
    QQuickWindow m_window;
    std::unique_ptr<Frame> m_frame;
};

} // namespace brivan::ui::test
