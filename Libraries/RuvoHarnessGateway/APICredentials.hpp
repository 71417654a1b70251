#pragma once

#include <Platform/HTTP/URLRequest.hpp>

#include <string>
#include <variant>

namespace RuvoHarnessGateway {

/// The credential of a request and how it is written into it.
struct APICredentials {
    /// The key is the whole value of the named header.
    struct Header {
        std::string name;
        friend bool operator==(const Header&, const Header&) = default;
    };
    /// The key goes into "Authorization" as "Bearer <key>".
    struct Bearer {
        friend bool operator==(const Bearer&, const Bearer&) = default;
    };
    using Scheme = std::variant<Header, Bearer>;

    std::string apiKey;
    Scheme scheme;

    /// Sets exactly one header, replacing an earlier value of it.
    void apply(Platform::HTTP::URLRequest& request) const;
    friend bool operator==(const APICredentials&, const APICredentials&) = default;
};

} // namespace RuvoHarnessGateway
