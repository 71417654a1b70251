#pragma once

#include <cstddef>
#include <string>

namespace Platform::ModuleKit {

/// The module library's own argument-free texts, by index. Only the entries the features use are here.
class PanelKitCoreStrings {
public:
    /// The English text of entry `index`; throws `std::out_of_range` for an index the library does not have.
    [[nodiscard]] static const std::string& text(std::size_t index);
};

} // namespace Platform::ModuleKit
