/*
 * Holds the state behind the showcase page: the texts and the list are members that the getters
 * expose directly, while the operations change them.
 */
#pragma once

#include "IShowcaseViewModel.h"

#include "messages/IDialogHost.h"
#include "viewmodels/ObservableList.h"
#include "viewmodels/PageViewModel.h"

#include <memory>

namespace brivan::showcase {

class ShowcaseViewModel : public app::PageViewModel<IShowcaseViewModel> {
    Q_OBJECT

public:
    explicit ShowcaseViewModel(std::shared_ptr<app::IDialogHost> dialogs);

    QString Title() const override { return m_title; }
    QString Search() const override { return m_search; }
    void SetSearch(const QString &search) override;
    // Points into this object, so it is valid only while the view model lives; the address stays
    // the same across loads.
    QObject *Artboards() override { return &m_artboards; }

    QCoro::Task<> Load() override;
    QCoro::Task<> AskToCancel() override;

private:
    std::shared_ptr<app::IDialogHost> m_dialogs;
    QString m_title;
    QString m_search;
    app::ObservableList<std::shared_ptr<const Artboard>> m_artboards;
};

} // namespace brivan::showcase
