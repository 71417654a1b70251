#pragma once

#include <Platform/ModuleKit/Texts/CommonModuleImageFactory.hpp>
#include <Platform/Publishers/AnyPublisher.hpp>
#include <Platform/RichText/AttributedString.hpp>
#include <Platform/TreeNodes/Selectable.hpp>
#include <Platform/TreeNodes/SelectionState.hpp>

#include <Platform/Foundation/Date.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::ModuleKit {

template <typename T> using Live = Publishers::AnyPublisher<T, Publishers::Never>;

/// A row's subtitle: one kind, with a short and a full text (the full one in its tool tip).
struct DetailsItemSubtitleConfig {
    enum class Kind { text = 0, highlighted = 1 };
    Kind kind = Kind::text;
    std::string text;
    std::string fullText;
    friend bool operator==(const DetailsItemSubtitleConfig&, const DetailsItemSubtitleConfig&) = default;
};

/// The control at a row's leading or trailing side.
enum class DetailsItemControl { none = 0, checkbox = 1, disclosure = 2, previewButton = 3 };
enum class DetailsItemTitleWeight { regular = 0, semibold = 1 };
/// The mark before the title of an unread item, with the text that names it.
struct DetailsItemTitleMarker {
    std::string text;
    friend bool operator==(const DetailsItemTitleMarker&, const DetailsItemTitleMarker&) = default;
};
/// Which side of the row the date and size sit on.
enum class DetailsItemLeadingInfoAlignment { left = 0, right = 1 };
/// How the leading control sits beside the texts: centred on the row, or on the first line.
enum class DetailsItemLeadingControlAlignment { center = 0, firstLine = 1 };
/// How the texts sit in the row: from the top with an inset in points, or centred.
struct DetailsItemContentAlignment {
    enum class Kind { top = 0, center = 1 };
    Kind kind = Kind::center;
    double inset = 0;
    friend bool operator==(const DetailsItemContentAlignment&, const DetailsItemContentAlignment&) = default;
};

/// What a details row shows; every part is a publisher that never fails.
struct DetailsItemInfoContainer {
    Live<std::string> title;
    Live<std::optional<DetailsItemSubtitleConfig>> subtitle;
    Live<std::optional<std::string>> size;
    Live<bool> sizeIsLoading;
    Live<std::optional<ModuleImage>> imageSource;
    Live<std::optional<ModuleImage>> leadingImage;
    std::optional<std::string> leadingImageTooltip;
    Live<std::optional<std::string>> formattedDate;
    std::optional<std::string> formattedDateToolTip;
    Live<DetailsItemControl> leadingControl;
    Live<DetailsItemControl> trailingControl;
    Live<DetailsItemControl> trailingInfoControl;
    Live<DetailsItemTitleWeight> titleWeight;
    Live<std::optional<DetailsItemTitleMarker>> titleMarker;
    Live<std::optional<std::string>> iconBadge;
    /// A line under the subtitle (a size with its attachments).
    Live<std::optional<RichText::AttributedString>> detailText;
    Live<DetailsItemLeadingInfoAlignment> leadingInfoAlignment;
    Live<DetailsItemLeadingControlAlignment> leadingControlAlignment;
    Live<DetailsItemContentAlignment> contentAlignment;
    Live<int> subtitleMaximumLines;
    /// Points; none for the screen's default height.
    Live<std::optional<double>> rowHeight;
};

/// The value part of a group row: one text, or two (a count and a size).
struct GroupItemInfoContainerValue {
    enum class Kind { text = 0, twoTexts = 1 };
    Kind kind = Kind::text;
    std::string first;
    std::string second;
    friend bool operator==(const GroupItemInfoContainerValue&, const GroupItemInfoContainerValue&) = default;
};

/// What a group row shows, its parts in the library's order.
struct GroupItemInfoContainer {
    Live<std::string> title;
    std::string name;
    Live<std::optional<std::string>> subtitle;
    std::string caption;
    Live<std::optional<GroupItemInfoContainerValue>> value;
    Live<std::optional<std::string>> accessory;
    Live<std::optional<std::string>> secondaryCaption;
    Live<std::optional<ModuleImage>> icon;
};

class DetailsItemInfoRepresentable {
public:
    virtual ~DetailsItemInfoRepresentable() = default;
    /// The same container on every read.
    [[nodiscard]] virtual std::shared_ptr<DetailsItemInfoContainer> detailsItemInfo() = 0;
};

class GroupItemInfoRepresentable {
public:
    virtual ~GroupItemInfoRepresentable() = default;
    [[nodiscard]] virtual std::shared_ptr<GroupItemInfoContainer> groupItemInfo() = 0;
};

class DetailsRowHeightRepresentable {
public:
    virtual ~DetailsRowHeightRepresentable() = default;
    /// Points; none for the screen's default height.
    [[nodiscard]] virtual std::optional<double> rowHeight() const = 0;
};

/// A row whose selection as the screen shows it may differ from its own, under an active filter.
class FilteredSelectionRepresentable {
public:
    virtual ~FilteredSelectionRepresentable() = default;
    [[nodiscard]] virtual TreeNodes::SelectionState filteredSelectionState() const = 0;
    /// What selecting the row selects while filtered; none selects the row as a whole.
    [[nodiscard]] virtual std::optional<std::vector<std::shared_ptr<TreeNodes::Selectable>>>
    filteredSelectionTargets() const = 0;
};

/// A row that is selected as a whole, never child by child.
class WholeRowSelectable {
public:
    virtual ~WholeRowSelectable() = default;
};

class SizeSortableNode {
public:
    virtual ~SizeSortableNode() = default;
    [[nodiscard]] virtual std::int64_t sortSize() const = 0;
};
class ItemsCountSortableNode {
public:
    virtual ~ItemsCountSortableNode() = default;
    [[nodiscard]] virtual std::int64_t sortItemsCount() const = 0;
};
class DateSortableNode {
public:
    virtual ~DateSortableNode() = default;
    [[nodiscard]] virtual std::optional<Foundation::Date> sortDate() const = 0;
};
class NameSortableNode {
public:
    virtual ~NameSortableNode() = default;
    [[nodiscard]] virtual std::string sortName() const = 0;
};
class PrioritySortableNode {
public:
    virtual ~PrioritySortableNode() = default;
    /// Prioritised rows sort before the others.
    [[nodiscard]] virtual bool sortPriority() const = 0;
};

} // namespace Platform::ModuleKit
