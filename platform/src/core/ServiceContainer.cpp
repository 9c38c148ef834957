/*
 * Makes a type's name readable for error messages, falling back to the raw name when demangling
 * fails.
 */
#include "ServiceContainer.h"

#include <cxxabi.h>

#include <cstdlib>

namespace brivan {

std::string ServiceContainer::TypeName(const std::type_info &type) {
    int status = 0;
    char *demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

} // namespace brivan
