#pragma once

#include <string>

namespace Platform::ViewKit {

/// What an information popover shows.
struct InfoConfigModel {
    std::string text;

    friend bool operator==(const InfoConfigModel&, const InfoConfigModel&) = default;
};

} // namespace Platform::ViewKit
