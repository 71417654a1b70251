#pragma once

#include <RuvoDomain/Turn/ChatRequestSource.hpp>

#include <Platform/Foundation/URL.hpp>

#include <optional>
#include <string>
#include <vector>

namespace RuvoApplication {

/// What the user submitted.
struct UserInputFields {
    std::string text;
    /// File URLs, in the order they were attached.
    std::vector<Platform::Foundation::URL> attachments;
    std::optional<std::string> workflow;
    RuvoDomain::ChatRequestSource source = RuvoDomain::ChatRequestSource::typed;

    friend bool operator==(const UserInputFields&, const UserInputFields&) = default;
};

} // namespace RuvoApplication
