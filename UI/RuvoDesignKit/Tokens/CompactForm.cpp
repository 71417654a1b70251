/*
 * Defines the compact form environment key with false as its default.
 */
#include <RuvoDesignKit/Tokens/CompactForm.hpp>

namespace RuvoDesignKit {

const Platform::Views::EnvironmentKey<bool> isInCompactForm{"UICompactFormEnvironmentKey", false};

} // namespace RuvoDesignKit
