#pragma once

#include <Platform/ModuleKit/Tagged.hpp>
#include <Platform/TreeNodes/SelectableTypedChildrenNode.hpp>

#include <string>

namespace Platform::ModuleKit {

struct CleaningCategoryTag {};
/// A statistics category of cleaned items ("Email Spam").
using CleaningCategory = Tagged<CleaningCategoryTag, std::string>;

/// The base of a results category: a selectable node of `Child` rows, named by its title, counted under its
/// cleaning category.
template <typename Child> class CategoryNode : public TreeNodes::SelectableTypedChildrenNode<Child> {
public:
    CategoryNode(std::string title, CleaningCategory category)
        : TreeNodes::SelectableTypedChildrenNode<Child>(std::move(title)), category_(std::move(category)) {}

    [[nodiscard]] const CleaningCategory& analyticsCategory() const { return category_; }

private:
    CleaningCategory category_;
};

} // namespace Platform::ModuleKit
