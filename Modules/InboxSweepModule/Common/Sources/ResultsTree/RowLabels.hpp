#pragma once

#include <Platform/Foundation/Unicode.hpp>

#include <optional>
#include <string>

namespace InboxSweepModule {

/// The two visible labels of a sender or subscription row.
struct RowLabels {
    std::string title;
    std::optional<std::string> description;

    friend bool operator==(const RowLabels& a, const RowLabels& b) {
        return Platform::Foundation::Unicode::equivalent(a.title, b.title) &&
               Platform::Foundation::Unicode::equivalent(a.description, b.description);
    }
};

} // namespace InboxSweepModule
