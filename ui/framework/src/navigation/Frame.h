#pragma once

#include "PageRegistry.h"
#include "navigation/IFrame.h"
#include "pages/Page.h"

#include <QList>
#include <QPointer>
#include <QQuickItem>

#include <memory>

class QQmlComponent;
class QQmlEngine;

namespace brivan::ui {

// One entry of the back or forward stack: what to construct again when going there.
struct PageStackEntry {
    QString pageType;
    QVariant parameter;
};

// Hosts the current page and moves between pages. There is no page cache: every navigation, Back
// and Forward included, constructs a new page from its markup, so a page reached by going back
// starts from nothing. A navigation asked for while the current page decides whether to let go, or
// while the next page is being constructed, is refused.
//
// The next page is constructed before the current one is asked to let go, so a page that fails to
// construct costs the current one nothing. A shown page gets the focus. Parameters are values,
// kept on the stacks to be handed over again: a parameter holding an object or a script function,
// in any container, is refused as a failed navigation.
class Frame : public QQuickItem, public app::IFrame {
    Q_OBJECT
    Q_PROPERTY(bool canGoBack READ CanGoBack NOTIFY navigated)
    Q_PROPERTY(bool canGoForward READ CanGoForward NOTIFY navigated)
    Q_PROPERTY(brivan::ui::Page *content READ Content NOTIFY navigated)

public:
    Frame(QQmlEngine &engine, std::shared_ptr<const PageRegistry> registry, QQuickItem *parent = nullptr);

    Q_INVOKABLE bool Navigate(const QString &pageType, const QVariant &parameter = {}) override;
    bool CanGoBack() const override { return !m_backStack.isEmpty(); }
    Q_INVOKABLE void GoBack() override;
    bool CanGoForward() const override { return !m_forwardStack.isEmpty(); }
    Q_INVOKABLE void GoForward() override;
    // Shows a new instance of the current page type with the same parameter.
    Q_INVOKABLE bool Refresh();
    QString CurrentPageType() const override { return m_current.pageType; }
    void SetNavigationFailedHandler(NavigationFailedHandler handler) override;

    Page *Content() const { return m_page; }
    // Oldest first; the last entry is where GoBack goes.
    const QList<PageStackEntry> &BackStack() const { return m_backStack; }
    // The last entry is where GoForward goes.
    const QList<PageStackEntry> &ForwardStack() const { return m_forwardStack; }

signals:
    void navigated();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    bool Go(const PageStackEntry &target, app::NavigationMode mode);
    bool MayLeave(const PageStackEntry &target, app::NavigationMode mode);
    Page *Construct(QQmlComponent &component, QString &error);
    void Show(Page *page, const PageStackEntry &target, app::NavigationMode mode);
    bool Fail(const QString &pageType, const QString &reason);

    QQmlEngine &m_engine;
    std::shared_ptr<const PageRegistry> m_registry;
    NavigationFailedHandler m_failedHandler;
    QPointer<Page> m_page;
    PageStackEntry m_current;
    QList<PageStackEntry> m_backStack;
    QList<PageStackEntry> m_forwardStack;
    bool m_busy = false;
};

} // namespace brivan::ui
