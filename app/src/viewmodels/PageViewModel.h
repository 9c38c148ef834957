#pragma once

#include "IPageViewModel.h"

namespace brivan::app {

// Base of the page view models: keeps the page state, which starts at None.
class PageViewModel : public IPageViewModel {
    Q_OBJECT

public:
    PageState State() const override { return m_currentState; }
    void SetState(PageState state) override;

protected:
    explicit PageViewModel(QObject *parent = nullptr);

private:
    void OnPropertyChanged(const QString &name);

    PageState m_currentState = PageState::None;
};

} // namespace brivan::app
