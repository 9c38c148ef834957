#pragma once

#include "NavigationEventArgs.h"
#include "UserControl.h"

#include <QPointer>

namespace brivan::ui {

class Frame;

// The base that every page's markup roots in. The frame constructs a new instance for every
// navigation, Back and Forward included, and then calls, in this order: OnNavigatedTo, and once the
// page is in the window OnLoaded. Before leaving it, the frame calls OnNavigatingFrom, which may
// cancel. Each hook raises its signal; overrides call the base to keep the signal.
//
// A page resolves its view model when its markup completes, or, with `resolveOnNavigation`, when
// it is navigated to in mode New: a page reached by Back or Forward then has no view model.
class Page : public UserControl {
    Q_OBJECT
    Q_PROPERTY(brivan::ui::Frame *frame READ GetFrame CONSTANT)
    Q_PROPERTY(bool resolveOnNavigation READ ResolveOnNavigation WRITE SetResolveOnNavigation NOTIFY
                   resolveOnNavigationChanged)
    Q_PROPERTY(QVariant navigationParameter READ NavigationParameter NOTIFY navigationParameterChanged)
    Q_MOC_INCLUDE("navigation/Frame.h")

public:
    explicit Page(QQuickItem *parent = nullptr);

    // The frame showing the page; set before the markup completes.
    Frame *GetFrame() const;

    bool ResolveOnNavigation() const { return m_resolveOnNavigation; }
    void SetResolveOnNavigation(bool resolve);

    // The parameter of the navigation that showed the page; set before `navigatedTo`.
    QVariant NavigationParameter() const { return m_navigationParameter; }

signals:
    void navigatedTo(const QVariant &parameter, brivan::ui::NavigationModes::Mode mode);
    void navigatingFrom(brivan::ui::NavigatingCancelEventArgs *args);
    void resolveOnNavigationChanged();
    void navigationParameterChanged();

protected:
    virtual void OnNavigatedTo(const QVariant &parameter, app::NavigationMode mode);
    virtual void OnNavigatingFrom(NavigatingCancelEventArgs &args);
    bool ResolvesOnNavigation() const override { return m_resolveOnNavigation; }

private:
    friend class Frame;

    QPointer<Frame> m_frame;
    bool m_resolveOnNavigation = false;
    QVariant m_navigationParameter;
};

} // namespace brivan::ui
