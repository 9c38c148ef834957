/*
 * Sets up the window, engine and frame that the page tests run in, and turns Qt's warnings into
 * test failures. A message handler collects warnings in a list shared by the whole file; TearDown
 * takes that list and fails the test if anything is left. A test that expects warnings must
 * therefore take them itself before it ends.
 */
#include "QmlFixture.h"

#include "TestWait.h"

#include "pages/ViewModelResolution.h"

#include <QMutex>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(BrivanPlugin)

namespace brivan::ui::test {

namespace {

// Guards the list, as Qt calls the handler on whichever thread logs.
QMutex caughtMutex;
QStringList caught;
QtMessageHandler passOn = nullptr;

// Debug and info messages go on to the previous handler; everything more severe is kept and not
// printed.
void Catch(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type == QtDebugMsg || type == QtInfoMsg) {
        if (passOn != nullptr) {
            passOn(type, context, message);
        }
        return;
    }
    QMutexLocker lock(&caughtMutex);
    caught.append(message);
}

} // namespace

WarningTrap::WarningTrap() : m_previous(qInstallMessageHandler(Catch)) {
    passOn = m_previous;
}

WarningTrap::~WarningTrap() {
    qInstallMessageHandler(m_previous);
}

QStringList WarningTrap::Take() {
    QMutexLocker lock(&caughtMutex);
    // Read and emptied under one lock, so no message can slip in between and be lost.
    return std::exchange(caught, {});
}

// Searches depth first and returns the first match, the root included. Both trees are walked
// because an item's visual parent and its QObject parent can differ.
QQuickItem *FindItem(QObject *root, const QString &name) {
    if (root == nullptr) {
        return nullptr;
    }
    if (auto *item = qobject_cast<QQuickItem *>(root)) {
        if (item->objectName() == name) {
            return item;
        }
        for (QQuickItem *child : item->childItems()) {
            if (auto *found = FindItem(child, name)) {
                return found;
            }
        }
    }
    for (QObject *child : root->children()) {
        if (auto *found = FindItem(child, name)) {
            return found;
        }
    }
    return nullptr;
}

QmlFixture::QmlFixture() {
    SetViewModelResolver(m_engine, m_viewModels);
    m_window.resize(640, 480);
    m_frame = std::make_unique<Frame>(m_engine, m_registry, m_window.contentItem());
    m_frame->setSize(QSizeF(640, 480));
    m_window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_window));
}

QmlFixture::~QmlFixture() {
    // The frame goes first, and its deferred deletions run while the engine and window, destroyed
    // after this body, still exist.
    m_frame.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void QmlFixture::TearDown() {
    const QStringList warnings = m_warnings.Take();
    EXPECT_TRUE(warnings.isEmpty()) << "warnings during the test:\n" << warnings.join('\n').toStdString();
}

void QmlFixture::RegisterPage(const QString &pageType, const QString &file) {
    m_registry->Register(pageType, TestPage(file));
}

void QmlFixture::Click(QQuickItem *item) {
    // A failed assertion returns from Click only; the calling test goes on.
    ASSERT_NE(item, nullptr);
    // Positioners place their children on polish; until then new buttons overlap.
    ASSERT_TRUE(QQuickTest::qWaitForPolish(&m_window));
    ASSERT_TRUE(item->isVisible() && item->width() > 0);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&m_window, Qt::LeftButton, {}, centre.toPoint());
}

} // namespace brivan::ui::test
