#pragma once

#include <optional>
#include <string>

namespace Platform::TreeNodes {

/// The highlighted part of a group's banner.
struct GroupedInfoHighlight {
    std::string leadText;
    std::optional<std::string> detailText;
    /// The name of the image asset shown beside the text.
    std::string imageSource;

    friend bool operator==(const GroupedInfoHighlight&, const GroupedInfoHighlight&) = default;
};

/// The banner above a group of nodes.
struct GroupedInfoContainer {
    std::string title;
    std::string subtitle;
    int value = 0;
    std::optional<GroupedInfoHighlight> highlight;

    friend bool operator==(const GroupedInfoContainer&, const GroupedInfoContainer&) = default;
};

} // namespace Platform::TreeNodes
