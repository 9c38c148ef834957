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
class Page : public UserControl {
    Q_OBJECT
    Q_PROPERTY(brivan::ui::Frame *frame READ GetFrame CONSTANT)
    Q_MOC_INCLUDE("navigation/Frame.h")

public:
    explicit Page(QQuickItem *parent = nullptr);

    // The frame showing the page; set before the markup completes.
    Frame *GetFrame() const;

signals:
    void navigatedTo(const QVariant &parameter, brivan::ui::NavigationModes::Mode mode);
    void navigatingFrom(brivan::ui::NavigatingCancelEventArgs *args);

protected:
    virtual void OnNavigatedTo(const QVariant &parameter, app::NavigationMode mode);
    virtual void OnNavigatingFrom(NavigatingCancelEventArgs &args);

private:
    friend class Frame;

    QPointer<Frame> m_frame;
};

} // namespace brivan::ui
