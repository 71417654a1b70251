/*
 * Shortens a runtime type's demangled name to the bare class name that tasks use by default.
 */
#include <Platform/ScanTasks/Protocols.hpp>

#include <Platform/Core/TypeName.hpp>


#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace Platform::ScanTasks::detail {

std::string className(const std::type_info& type) {
    std::string name = Core::demangledName(type.name());
    // Drop template arguments, then the namespaces.
    if (auto open = name.find('<'); open != std::string::npos) {
        // Cut first, since rfind would otherwise stop at a "::" inside the arguments:
        // A::Task<B::C> becomes A::Task, then Task.
        name.erase(open);
    }
    if (auto colon = name.rfind("::"); colon != std::string::npos) {
        name.erase(0, colon + 2);
    }
    return name;
}

} // namespace Platform::ScanTasks::detail
