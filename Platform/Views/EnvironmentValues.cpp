#include <Platform/Views/EnvironmentValues.hpp>

namespace Platform::Views {

void EnvironmentValues::merge(const EnvironmentValues& nearer) {
    for (const auto& [name, value] : nearer.values_) {
        values_.insert_or_assign(name, value);
    }
}

} // namespace Platform::Views
