#pragma once

#include <Platform/Foundation/JSONEncoder.hpp>

namespace RuvoHarnessGateway {

/// The encoder every wire writes its request bodies with: keys sorted at every depth, "/" escaped. Made once.
[[nodiscard]] const Platform::Foundation::JSONEncoder& wireBodyEncoder();

} // namespace RuvoHarnessGateway
