#pragma once

#include <string_view>

namespace RuvoDomain {

/// Where non-functional-requirement reports go: a code and the reason it was reported.
class RuvoNFRReporting {
public:
    virtual ~RuvoNFRReporting() = default;
    /// Called synchronously from any thread.
    virtual void report(std::string_view code, std::string_view reason) = 0;
};

} // namespace RuvoDomain
