#pragma once

#include <Platform/TreeNodes/Node.hpp>

#include <functional>
#include <optional>

namespace InboxSweepModule {

/// Which mail rows a row shows: the descendant filter of the category's selected filter option.
using MailRowPredicate = std::function<bool(const Platform::TreeNodes::Node&)>;

/// A row that takes its category's descendant filter.
class ActiveMailFilterReceiving {
public:
    virtual ~ActiveMailFilterReceiving() = default;
    /// `narrowsBySelection`: whether the predicate's answer depends on the selection of the mail rows.
    virtual void applyActiveFilter(std::optional<MailRowPredicate> predicate, bool narrowsBySelection) = 0;
};

} // namespace InboxSweepModule
