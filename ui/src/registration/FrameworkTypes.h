/*
 * Registers framework types with the QML module through structs and namespaces that hold nothing
 * but macros pointing at the real type. The macros sort the classes into three groups: those
 * markup can create, those it can name but not create, and those that get no name. Enumerations
 * come in through namespaces instead of structs.
 */
#pragma once

#include "bindings/Bind.h"
#include "bindings/BindingSet.h"
#include "bindings/Visibility.h"
#include "collections/SelectionHelper.h"
#include "navigation/Frame.h"
#include "pages/NavigationEventArgs.h"
#include "pages/Page.h"
#include "pages/UserControl.h"
#include "window/ApplicationView.h"
#include "window/KeyEventArgs.h"
#include "window/KeyEvents.h"

#include <QObject>
#include <QtQml/qqml.h>

// The page framework knows nothing of QML modules; its markup-facing types join the module here.
namespace brivan::ui {

// Q_GADGET makes moc process the struct, which the registration macros below it need to take
// effect.
struct UserControlForeign {
    Q_GADGET
    QML_FOREIGN(brivan::ui::UserControl)
    QML_NAMED_ELEMENT(UserControl)
};

struct PageForeign {
    Q_GADGET
    QML_FOREIGN(brivan::ui::Page)
    QML_NAMED_ELEMENT(Page)
};

struct BindForeign {
    Q_GADGET
    QML_FOREIGN(brivan::ui::Bind)
    QML_NAMED_ELEMENT(Bind)
};

struct SelectionHelperForeign {
    Q_GADGET
    QML_FOREIGN(brivan::ui::SelectionHelper)
    QML_NAMED_ELEMENT(SelectionHelper)
};

namespace NavigationModeForeign {
// Q_NAMESPACE does for a namespace what Q_GADGET does for a struct; markup then reads the
// enumeration values through the name NavigationMode.
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(brivan::ui::NavigationModes)
QML_NAMED_ELEMENT(NavigationMode)
} // namespace NavigationModeForeign

// Markup can refer to the type by name, but an attempt to create one fails with the text given
// here.
struct KeyEventArgsForeign {
    Q_GADGET
    QML_FOREIGN(brivan::ui::KeyEventArgs)
    QML_NAMED_ELEMENT(KeyEventArgs)
    QML_UNCREATABLE("Key events come from the window")
};

struct FrameForeign {
    Q_GADGET
    QML_FOREIGN(brivan::ui::Frame)
    QML_NAMED_ELEMENT(Frame)
    QML_UNCREATABLE("The application creates the one frame")
};

struct ApplicationViewForeign {
    Q_GADGET
    QML_FOREIGN(brivan::ui::ApplicationView)
    QML_NAMED_ELEMENT(ApplicationView)
    QML_UNCREATABLE("A page reads its window's view from applicationView")
};

// Anonymous: markup can use an object of this type that it is handed, but cannot name the type.
struct BackRequestedEventArgsForeign {
    Q_GADGET
    QML_FOREIGN(brivan::ui::BackRequestedEventArgs)
    QML_ANONYMOUS
};

struct NavigatingCancelEventArgsForeign {
    Q_GADGET
    QML_FOREIGN(brivan::ui::NavigatingCancelEventArgs)
    QML_ANONYMOUS
};

struct BindingSetForeign {
    Q_GADGET
    QML_FOREIGN(brivan::ui::BindingSet)
    QML_ANONYMOUS
};

namespace VisibilityForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(brivan::ui::VisibilityMeta)
QML_NAMED_ELEMENT(Visibility)
} // namespace VisibilityForeign

struct KeyEventsForeign {
    Q_GADGET
    QML_FOREIGN(brivan::ui::KeyEvents)
    QML_NAMED_ELEMENT(KeyEvents)
    QML_UNCREATABLE("KeyEvents is an attached property")
    QML_ATTACHED(brivan::ui::KeyEvents)
};

} // namespace brivan::ui
