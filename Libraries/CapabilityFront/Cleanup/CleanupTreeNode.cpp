/*
 * Builds cleanup tree nodes, gives their marks a text symbol and writes them as JSON. A node holds
 * its children by value, so a node and the listed part of its subtree are copied, moved and
 * encoded together.
 */
#include <CapabilityFront/Cleanup/CleanupTreeNode.hpp>

namespace CapabilityFront {

using Platform::Foundation::Encoder;

std::string_view CleanupTreeNode::symbol(Mark mark) {
    switch (mark) {
    case Mark::selected:
        return "\u2611";
    case Mark::mixed:
        return "\u25D0";
    case Mark::deselected:
        return "\u2610";
    }
    // Reached only by a value that is none of the three marks; the answer is then an empty view.
    return {};
}

// Parameters share their names with the members: inside the parentheses each name means the
// parameter. `size`, `selectedSize` and `itemCount` are neighbours of one type, so swapping them
// at a call still compiles. `selectedItemCount` comes later in the parameters than in the members.
CleanupTreeNode::CleanupTreeNode(std::string id, std::string title, std::optional<std::string> summary, Level level,
                                 Mark mark, std::int64_t size, std::int64_t selectedSize, std::int64_t itemCount,
                                 bool canBeSelected, bool hasChildren, std::vector<CleanupTreeNode> children,
                                 std::optional<Rest> more, std::optional<std::int64_t> selectedItemCount,
                                 std::optional<std::string> iconKey, std::optional<std::string> bundleID, bool isPlugin,
                                 bool goesWhole, std::optional<std::string> path,
                                 std::optional<AgentAbilitiesCore::ResultSchemaV2::AppFacts> app,
                                 std::optional<bool> appInstalled)
    : id(std::move(id)), title(std::move(title)), summary(std::move(summary)), level(level), mark(mark), size(size),
      selectedSize(selectedSize), itemCount(itemCount), selectedItemCount(selectedItemCount),
      canBeSelected(canBeSelected), hasChildren(hasChildren), children(std::move(children)), more(more),
      iconKey(std::move(iconKey)), bundleID(std::move(bundleID)), isPlugin(isPlugin), goesWhole(goesWhole),
      path(std::move(path)), app(std::move(app)), appInstalled(appInstalled) {}

// Totals for the unlisted children: with 50 children and 20 listed, `count` would be 30. The
// figures are written as given, not computed here.
void CleanupTreeNode::Rest::encode(Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("count", count);
    container.encode("size_bytes", size);
    container.encode("selected_size_bytes", selectedSize);
}

// Only part of the node is written: the ticked item count, icon key, bundle ID, path, app facts
// and the remaining flags stay inside the program.
void CleanupTreeNode::encode(Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("node_id", id);
    container.encode("title", title);
    // The key differs from the member name, as `selection` does for `mark` below.
    container.encodeIfPresent("description", summary);
    container.encode("level", level);
    container.encode("selection", mark);
    container.encode("size_bytes", size);
    container.encode("selected_size_bytes", selectedSize);
    container.encode("item_count", itemCount);
    container.encode("can_be_selected", canBeSelected);
    // Can be true beside an empty `children`, which tells the reader that there is more to open.
    container.encode("has_children", hasChildren);
    container.encode("children", children);
    container.encodeIfPresent("more", more);
}

} // namespace CapabilityFront
