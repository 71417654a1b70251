#pragma once

#include <RuvoHarnessGateway/RetryPolicy.hpp>

#include <Platform/Foundation/URL.hpp>

#include <map>
#include <string>

namespace RuvoHarnessGateway {

/// One client's base URL, extra headers and back-off.
struct HTTPClientConfiguration {
    Platform::Foundation::URL baseURL;
    /// Written onto every request after the adapter built it, replacing a header of the same name.
    std::map<std::string, std::string> headers;
    RetryPolicy retry;
};

} // namespace RuvoHarnessGateway
