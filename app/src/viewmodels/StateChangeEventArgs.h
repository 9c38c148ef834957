#pragma once

#include "PageState.h"

#include <QObject>

namespace brivan::app {

// What the state-changed event carries: the state the view model has just entered.
struct StateChangeEventArgs {
    Q_GADGET
    Q_PROPERTY(brivan::app::PageState State MEMBER State)

public:
    PageState State = PageState::None;
};

} // namespace brivan::app
