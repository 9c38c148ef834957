/*
 * Registers the framework's C++ classes with the QML engine under one URI at version 1.0, in three
 * groups: types the markup can create, types it can only name, and types without a name.
 */
#include "RegisterFrameworkTypes.h"

#include "bindings/Bind.h"
#include "bindings/BindingSet.h"
#include "bindings/ValueConverter.h"
#include "collections/ObservableListModel.h"
#include "collections/SelectionHelper.h"
#include "navigation/Frame.h"
#include "pages/NavigationEventArgs.h"
#include "pages/Page.h"
#include "pages/UserControl.h"
#include "window/ApplicationView.h"
#include "window/KeyEventArgs.h"

#include <QtQml>

namespace brivan::ui {

void RegisterFrameworkTypes(const char *uri) {
    qmlRegisterType<UserControl>(uri, 1, 0, "UserControl");
    qmlRegisterType<Page>(uri, 1, 0, "Page");
    qmlRegisterType<Bind>(uri, 1, 0, "Bind");
    qmlRegisterType<SelectionHelper>(uri, 1, 0, "SelectionHelper");

    // QML reports this text as the error when markup tries to create one of the types registered
    // with it.
    const QString readOnly = QStringLiteral("made by the framework, read by the markup");
    qmlRegisterUncreatableMetaObject(NavigationModes::staticMetaObject, uri, 1, 0, "NavigationMode",
                                     readOnly);
    qmlRegisterUncreatableType<KeyEventArgs>(uri, 1, 0, "KeyEventArgs", readOnly);
    qmlRegisterUncreatableType<Frame>(uri, 1, 0, "Frame", readOnly);
    qmlRegisterUncreatableType<ApplicationView>(uri, 1, 0, "ApplicationView", readOnly);
    // Anonymous types cannot be named in markup, yet the engine knows their properties and
    // invokable methods when an object is reached through another's property.
    qmlRegisterAnonymousType<BackRequestedEventArgs>(uri, 1);
    qmlRegisterAnonymousType<NavigatingCancelEventArgs>(uri, 1);
    qmlRegisterAnonymousType<BindingSet>(uri, 1);
    qmlRegisterAnonymousType<ValueConverter>(uri, 1);
    qmlRegisterAnonymousType<ObservableListModel>(uri, 1);
}

} // namespace brivan::ui
