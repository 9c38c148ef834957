/*
 * Stores where a navigation is heading, and ties the markup's mode numbers to the application's.
 */
#include "NavigationEventArgs.h"

namespace brivan::ui {

// QmlMode casts by number, so a mismatch in Refresh or Back stops the build.
static_assert(static_cast<int>(NavigationModes::Refresh) == static_cast<int>(app::NavigationMode::Refresh) &&
              static_cast<int>(NavigationModes::Back) == static_cast<int>(app::NavigationMode::Back));

NavigatingCancelEventArgs::NavigatingCancelEventArgs(app::NavigationMode mode, QString pageType,
                                                     QVariant parameter)
    : m_mode(mode), m_pageType(std::move(pageType)), m_parameter(std::move(parameter)) {}

} // namespace brivan::ui
