#pragma once

#include "IPageViewModel.h"

#include <concepts>

namespace brivan::app {

// Base of the page view models: keeps the page state, which starts at None. It implements the
// interface it is given, which declares what the markup sees:
//
//     class IUploadViewModel : public IPageViewModel { Q_OBJECT ... };
//     class UploadViewModel : public PageViewModel<IUploadViewModel> { Q_OBJECT ... };
//
// A template, so one class can both implement a view-model interface and inherit the state; moc
// needs no meta-object of its own for it.
template <std::derived_from<IPageViewModel> Interface = IPageViewModel>
class PageViewModel : public Interface {
public:
    PageState State() const override { return m_currentState; }
    void SetState(PageState state) override {
        this->SetProperty(m_currentState, state, QStringLiteral("State"));
    }

protected:
    // No parent: view models are owned by shared pointers.
    PageViewModel() = default;

private:
    PageState m_currentState = PageState::None;
};

} // namespace brivan::app
