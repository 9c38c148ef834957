#pragma once

#include "NotificationBase.h"
#include "PageState.h"
#include "StateChangeEventArgs.h"

namespace brivan::app {

// A view model behind a page with a loading cycle. The state is a property like any other
// ("State"); StateChanged follows every announced change of it, before any other listener of
// PropertyChanged hears of it.
//
// The interface of each page's view model derives from this class and declares what the markup
// may use: its properties, their notify signals and its operations (see ui/framework/README.md).
class IPageViewModel : public NotificationBase {
    Q_OBJECT
    Q_PROPERTY(brivan::app::PageState State READ State WRITE SetState NOTIFY StatePropertyChanged)

public:
    virtual PageState State() const = 0;
    virtual void SetState(PageState state) = 0;

signals:
    // The event of the page state; the sender is the view model itself.
    void StateChanged(brivan::app::IPageViewModel *sender, brivan::app::StateChangeEventArgs args);
    // The binding notification of State; QML bindings follow it.
    void StatePropertyChanged();

protected:
    explicit IPageViewModel(QObject *parent = nullptr);

private:
    void OnPropertyChanged(const QString &name);
};

} // namespace brivan::app
