#pragma once

#include <RuvoLoggingCore/Logger.hpp>

namespace RuvoPersistence {

/// The library's logger, the root logger's "RuvoPersistence", made once on first use by whichever thread comes first.
[[nodiscard]] const RuvoLoggingCore::Logger& persistenceLogger();

} // namespace RuvoPersistence
