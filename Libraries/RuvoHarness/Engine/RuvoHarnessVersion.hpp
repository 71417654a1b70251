#pragma once

#include <string_view>

namespace RuvoHarness {

/// The harness's own version, recorded as the producer version of every message the harness creates.
struct RuvoHarnessVersion {
    static constexpr std::string_view current = "0.6.2";
};

} // namespace RuvoHarness
