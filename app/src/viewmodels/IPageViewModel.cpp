#include "IPageViewModel.h"

#include "core/Spawn.h"

namespace brivan::app {

IPageViewModel::IPageViewModel(QObject *parent) : NotificationBase(parent) {
    // Connected before anybody else can subscribe, so StateChanged is raised ahead of every other
    // listener of the "State" announcement.
    connect(this, &NotificationBase::PropertyChanged, this, &IPageViewModel::OnPropertyChanged);
}

void IPageViewModel::OnPropertyChanged(const QString &name) {
    if (name != QLatin1String("State")) {
        return;
    }
    // A failing state listener must neither end the program nor keep the other listeners of the
    // announcement from hearing it.
    try {
        emit StateChanged(this, StateChangeEventArgs{State()});
    } catch (...) {
        ReportUnhandled(std::current_exception());
    }
}

} // namespace brivan::app
