#pragma once

#include <cstdint>
#include <string>

namespace Platform::ModuleKit {

/// The size text of a node's bytes on screen: the platform's file-size text ("1.2 MB"); negative counts read 0.
class ByteSizeNodeFormatter {
public:
    [[nodiscard]] static const ByteSizeNodeFormatter& shared();

    [[nodiscard]] std::string string(std::int64_t byteCount) const;

private:
    ByteSizeNodeFormatter() = default;
};

/// The size text of analytics events: whole bytes, or with `convertToMB` megabytes (10^6 bytes) with up to two
/// decimals ("12.35", "0", "3.1"). Negative counts read 0.
class AnalyticsSizeFormatter {
public:
    [[nodiscard]] static std::string string(std::int64_t byteCount, bool convertToMB);
};

} // namespace Platform::ModuleKit
