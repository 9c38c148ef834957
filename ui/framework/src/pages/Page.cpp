#include "Page.h"

#include "navigation/Frame.h"

namespace brivan::ui {

Page::Page(QQuickItem *parent) : UserControl(parent) {
    // Focus given to the page goes on to whichever of its parts asks for it (`focus: true`).
    setFlag(ItemIsFocusScope);
}

Frame *Page::GetFrame() const {
    return m_frame;
}

void Page::SetResolveOnNavigation(bool resolve) {
    if (resolve == m_resolveOnNavigation) {
        return;
    }
    m_resolveOnNavigation = resolve;
    emit resolveOnNavigationChanged();
}

void Page::OnNavigatedTo(const QVariant &parameter, app::NavigationMode mode) {
    m_navigationParameter = parameter;
    emit navigationParameterChanged();
    if (m_resolveOnNavigation && mode == app::NavigationMode::New) {
        ResolveViewModel();
    }
    emit navigatedTo(parameter, static_cast<NavigationModes::Mode>(mode));
}

void Page::OnNavigatingFrom(NavigatingCancelEventArgs &args) {
    emit navigatingFrom(&args);
}

} // namespace brivan::ui
