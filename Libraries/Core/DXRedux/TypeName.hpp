#pragma once

#include <string>
#include <typeinfo>

namespace DXRedux {

/// The type's name without namespace qualifiers at any depth: "Store<AssistantState>".
[[nodiscard]] std::string unqualifiedTypeName(const std::type_info& type);

/// "<unqualified type name>.isolationQueue.<random UUID>".
[[nodiscard]] std::string isolationQueueLabel(const std::type_info& storeType);

/// Reports a misuse that would otherwise hang the program, then stops it.
[[noreturn]] void stopOnMisuse(const std::string& message);

} // namespace DXRedux
