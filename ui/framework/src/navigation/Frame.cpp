#include "Frame.h"

#include "core/Logging.h"
#include "core/Spawn.h"
#include "pages/Page.h"

#include <QAssociativeIterable>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QScopedValueRollback>
#include <QSequentialIterable>

#include <algorithm>
#include <memory>

namespace brivan::ui {

namespace {

QString Describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

bool HoldsObject(const QVariant &value) {
    const QMetaType type = value.metaType();
    if (type.flags().testFlag(QMetaType::PointerToQObject)) {
        return true;
    }
    if (type == QMetaType::fromType<QJSValue>()) {
        const QJSValue script = value.value<QJSValue>();
        if (script.isQObject()) {
            return true;
        }
        // What has no plain form stays a script value (a function, a list of the markup's items):
        // it is no value either, and looking into it again would never end.
        const QVariant plain = script.toVariant();
        return plain.metaType() == QMetaType::fromType<QJSValue>() || HoldsObject(plain);
    }
    // Containers of every kind: lists and maps of variants, lists of objects, hashes.
    if (value.canConvert<QSequentialIterable>()) {
        for (const QVariant &item : value.value<QSequentialIterable>()) {
            if (HoldsObject(item)) {
                return true;
            }
        }
        return false;
    }
    if (value.canConvert<QAssociativeIterable>()) {
        const QAssociativeIterable items = value.value<QAssociativeIterable>();
        for (auto item = items.begin(); item != items.end(); ++item) {
            if (HoldsObject(item.value())) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

Frame::Frame(QQmlEngine &engine, std::shared_ptr<const PageRegistry> registry, QQuickItem *parent)
    : QQuickItem(parent), m_engine(engine), m_registry(std::move(registry)) {
    setFlag(ItemIsFocusScope);
}

bool Frame::Navigate(const QString &pageType, const QVariant &parameter) {
    return Go({pageType, parameter}, app::NavigationMode::New);
}

void Frame::GoBack() {
    if (CanGoBack()) {
        const PageStackEntry target = m_backStack.last();
        Go(target, app::NavigationMode::Back);
    }
}

void Frame::GoForward() {
    if (CanGoForward()) {
        const PageStackEntry target = m_forwardStack.last();
        Go(target, app::NavigationMode::Forward);
    }
}

bool Frame::Refresh() {
    if (m_page == nullptr) {
        return false;
    }
    const PageStackEntry target = m_current;
    return Go(target, app::NavigationMode::Refresh);
}

void Frame::SetNavigationFailedHandler(NavigationFailedHandler handler) {
    m_failedHandler = std::move(handler);
}

void Frame::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_page) {
        m_page->setSize(newGeometry.size());
    }
}

bool Frame::Go(const PageStackEntry &target, app::NavigationMode mode) {
    if (m_busy) {
        SharedLogger()->warn("Navigation to {} refused: another navigation is under way", target.pageType);
        return false;
    }
    QScopedValueRollback busy(m_busy, true);
    // The stacks replay a parameter long after the navigation: an object handed over may be gone by
    // then (a list item, a page's view model). Records come as std::shared_ptr<const T>.
    if (HoldsObject(target.parameter)) {
        return Fail(target.pageType,
                    QStringLiteral("its parameter is an object; a navigation parameter is a value: a "
                                   "record as std::shared_ptr<const T>, a text, a number"));
    }
    const auto markup = m_registry->Find(target.pageType);
    if (!markup) {
        return Fail(target.pageType, QStringLiteral("the page type is not registered"));
    }
    // Compiled before the current page is asked to let go, so broken markup costs it nothing.
    QQmlComponent component(&m_engine, *markup, QQmlComponent::PreferSynchronous);
    if (component.isError()) {
        return Fail(target.pageType, component.errorString());
    }
    if (!component.isReady()) {
        return Fail(target.pageType, QStringLiteral("its markup cannot be loaded at once"));
    }
    // Constructed before the current page is asked to let go: a page that fails to construct leaves
    // the current one as it was.
    QString error;
    std::unique_ptr<Page> page(Construct(component, error));
    if (!page) {
        return Fail(target.pageType, error);
    }
    if (!MayLeave(target, mode)) {
        return false;
    }
    m_busy = false;
    Show(page.release(), target, mode);
    return true;
}

bool Frame::MayLeave(const PageStackEntry &target, app::NavigationMode mode) {
    if (m_page == nullptr) {
        return true;
    }
    NavigatingCancelEventArgs args(mode, target.pageType, target.parameter);
    try {
        m_page->OnNavigatingFrom(args);
    } catch (...) {
        // A failing handler must not keep the user on the page for good.
        ReportUnhandled(std::current_exception());
    }
    return !args.Cancel();
}

Page *Frame::Construct(QQmlComponent &component, QString &error) {
    QObject *created = nullptr;
    try {
        created = component.beginCreate(m_engine.rootContext());
    } catch (...) {
        error = Describe(std::current_exception());
        return nullptr;
    }
    if (created == nullptr) {
        error = component.errorString();
        return nullptr;
    }
    auto *page = qobject_cast<Page *>(created);
    if (page == nullptr) {
        component.completeCreate();
        delete created;
        error = QStringLiteral("the root of its markup is not a Page");
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(page, QQmlEngine::CppOwnership);
    // Not in the window until it is shown.
    page->m_frame = this;
    page->setParent(this);
    page->setSize(size());
    try {
        component.completeCreate();
    } catch (...) {
        error = Describe(std::current_exception());
        delete page;
        return nullptr;
    }
    if (component.isError()) {
        error = component.errorString();
        delete page;
        return nullptr;
    }
    return page;
}

void Frame::Show(Page *page, const PageStackEntry &target, app::NavigationMode mode) {
    switch (mode) {
    case app::NavigationMode::New:
        if (m_page) {
            m_backStack.append(m_current);
        }
        m_forwardStack.clear();
        break;
    case app::NavigationMode::Back:
        m_forwardStack.append(m_current);
        m_backStack.removeLast();
        break;
    case app::NavigationMode::Forward:
        m_backStack.append(m_current);
        m_forwardStack.removeLast();
        break;
    case app::NavigationMode::Refresh:
        break;
    }
    if (m_page) {
        // Out of the window at once: the page that is left starts nothing more.
        m_page->setParentItem(nullptr);
        m_page->deleteLater();
    }
    m_page = page;
    m_current = target;
    page->setParentItem(this);
    page->forceActiveFocus();
    try {
        page->OnNavigatedTo(target.parameter, mode);
    } catch (...) {
        ReportUnhandled(std::current_exception());
    }
    emit navigated();
}

bool Frame::Fail(const QString &pageType, const QString &reason) {
    SharedLogger()->warn("Navigation to {} failed: {}", pageType, reason);
    if (m_failedHandler) {
        try {
            m_failedHandler(pageType, reason);
        } catch (...) {
            ReportUnhandled(std::current_exception());
        }
    }
    return false;
}

} // namespace brivan::ui
