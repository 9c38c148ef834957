#pragma once

#include "navigation/INavigationService.h"
#include "navigation/IXdNavigationService.h"

namespace brivan::app {

// The two navigation interfaces both declare NavigateToProjects, for two different pages. The one
// class behind both derives from these two instead of from the interfaces, and implements each
// under a name of its own. NavigateToLogin is one operation: one override serves both interfaces.
class GeneralNavigationBase : public INavigationService {
public:
    // The project library.
    void NavigateToProjects() final { NavigateToLibrary(); }

protected:
    virtual void NavigateToLibrary() = 0;
};

class XdNavigationBase : public IXdNavigationService {
public:
    // The design-tool projects page.
    void NavigateToProjects() final { NavigateToXdProjects(); }

protected:
    virtual void NavigateToXdProjects() = 0;
};

} // namespace brivan::app
