/*
 * Fills the showcase page with fixed sample data and opens a dialog on request. Load has to run
 * before the title and the artboards have anything to show; AskToCancel works through the dialog
 * host given at construction.
 */
#include "ShowcaseViewModel.h"

namespace brivan::showcase {

ShowcaseViewModel::ShowcaseViewModel(std::shared_ptr<app::IDialogHost> dialogs)
    : m_dialogs(std::move(dialogs)) {}

// Goes through SetProperty with the property's name, unlike the direct store in Load.
void ShowcaseViewModel::SetSearch(const QString &search) {
    SetProperty(m_search, search, QStringLiteral("Search"));
}

// Awaits nothing, so Loading and Loaded are set within one uninterrupted run.
QCoro::Task<> ShowcaseViewModel::Load() {
    SetState(app::PageState::Loading);
    // Stored without an announcement: the page's update after the load shows the one-time values.
    m_title = QStringLiteral("Choose artboards");
    m_search = QStringLiteral("Home");
    std::vector<std::shared_ptr<const Artboard>> artboards;
    for (const char *name : {"Home", "Home - menu open", "Settings", "Profile"}) {
        artboards.push_back(std::make_shared<const Artboard>(Artboard{QString::fromLatin1(name)}));
    }
    // Replaces the contents, so a second load does not add the names twice.
    m_artboards.Reset(std::move(artboards));
    SetState(app::PageState::Loaded);
    co_return;
}

QCoro::Task<> ShowcaseViewModel::AskToCancel() {
    app::DialogRequest request{QStringLiteral("Cancel upload?"),
                               QStringLiteral("You are about to cancel the upload. Do you want to cancel the "
                                              "progress and leave the page?"),
                               {QStringLiteral("Yes"), QStringLiteral("No")},
                               0,
                               1};
    // Nothing follows the wait, so either answer leaves the view model unchanged.
    co_await m_dialogs->ShowDialog(std::move(request));
}

} // namespace brivan::showcase
