#include "PageViewModel.h"

#include "core/Spawn.h"

namespace brivan::app {

PageViewModel::PageViewModel(QObject *parent) : IPageViewModel(parent) {
    // Connected before anybody else can subscribe, so StateChanged is raised ahead of every other
    // listener of the "State" announcement.
    connect(this, &NotificationBase::PropertyChanged, this, &PageViewModel::OnPropertyChanged);
}

void PageViewModel::SetState(PageState state) {
    SetProperty(m_currentState, state, QStringLiteral("State"));
}

void PageViewModel::OnPropertyChanged(const QString &name) {
    if (name != QLatin1String("State")) {
        return;
    }
    // A failing state listener must neither end the program nor keep the other listeners of the
    // announcement from hearing it.
    try {
        emit StateChanged(this, StateChangeEventArgs{m_currentState});
    } catch (...) {
        ReportUnhandled(std::current_exception());
    }
}

} // namespace brivan::app
