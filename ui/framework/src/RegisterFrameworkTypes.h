#pragma once

namespace brivan::ui {

// Makes the framework's types known to the markup under the module URI (the application's module
// calls it once, before any markup loads): the creatable Page, UserControl, Bind and
// SelectionHelper, the enumerations NavigationMode and KeyEventArgs, and the types the markup only
// reads (Frame, ApplicationView, the event arguments, BindingSet, ValueConverter, list models).
void RegisterFrameworkTypes(const char *uri);

} // namespace brivan::ui
