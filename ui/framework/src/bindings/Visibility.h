#pragma once

#include <QObject>

namespace brivan::ui {

// Its own namespace keeps the meta-object QML reads the names from off brivan::ui itself.
namespace VisibilityMeta {
Q_NAMESPACE

// Whether an element takes part in the layout: a collapsed one is hidden and takes no room.
enum class Visibility {
    Visible = 0,
    Collapsed = 1,
};
Q_ENUM_NS(Visibility)

} // namespace VisibilityMeta

using Visibility = VisibilityMeta::Visibility;

} // namespace brivan::ui
