#pragma once

#include <Platform/Foundation/JSONDecoder.hpp>
#include <Platform/Foundation/JSONEncoder.hpp>

/// The coders the bridge writes and reads its frames with; a new one on each call, so callers never share one.
namespace RSkillContractCore::RSkillContractCoding {

/// Compact, keys sorted at every depth, "/" written bare; every other option at its default.
[[nodiscard]] inline Platform::Foundation::JSONEncoder makeEncoder() {
    return Platform::Foundation::JSONEncoder({.sortedKeys = true, .escapesSlashes = false});
}

/// All defaults.
[[nodiscard]] inline Platform::Foundation::JSONDecoder makeDecoder() {
    return Platform::Foundation::JSONDecoder();
}

} // namespace RSkillContractCore::RSkillContractCoding
