#pragma once

#include "viewmodels/IViewModelResolver.h"

#include <memory>

class QQmlEngine;

namespace brivan::ui {

// The resolver the pages and controls of one engine take their view models from, the way markup
// reaches the application's resources. The application sets the view-model locator here; page
// tests set a double.
void SetViewModelResolver(QQmlEngine &engine, std::shared_ptr<app::IViewModelResolver> resolver);
// Null when none was set.
std::shared_ptr<app::IViewModelResolver> ViewModelResolver(const QQmlEngine &engine);

} // namespace brivan::ui
