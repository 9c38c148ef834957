#pragma once

#include <QObject>

namespace brivan::app {

// The enumeration sits in a namespace of its own so that its meta-object (which QML reads for the
// names) does not claim the whole brivan::app namespace.
namespace PageStateMeta {
Q_NAMESPACE

// The load state of a page's view model, turned into the page's visual state.
enum class PageState : qint32 {
    None = 0,
    Loading = 1,
    Loaded = 2,
    Error = 3,
};
Q_ENUM_NS(PageState)

} // namespace PageStateMeta

using PageState = PageStateMeta::PageState;

// The member's name ("None", "Loading", "Loaded", "Error").
QString PageStateName(PageState state);

} // namespace brivan::app
