#include "Page.h"

#include "navigation/Frame.h"

namespace brivan::ui {

Page::Page(QQuickItem *parent) : UserControl(parent) {}

Frame *Page::GetFrame() const {
    return m_frame;
}

void Page::OnNavigatedTo(const QVariant &parameter, app::NavigationMode mode) {
    emit navigatedTo(parameter, static_cast<NavigationModes::Mode>(mode));
}

void Page::OnNavigatingFrom(NavigatingCancelEventArgs &args) {
    emit navigatingFrom(&args);
}

} // namespace brivan::ui
