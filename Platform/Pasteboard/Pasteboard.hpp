#pragma once

#include <Platform/Foundation/Data.hpp>
#include <Platform/Foundation/URL.hpp>
#include <Platform/Pasteboard/PasteboardOwner.hpp>
#include <Platform/Pasteboard/PasteboardType.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Pasteboard {

/// A place that copied data waits on for a reader, in one or more types. Main thread only.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    /// Replaces the contents with `types`, none holding data yet. `owner`, when given, is held until the next change
    /// of contents and asked for a declared type's data when a reader wants it and none is set.
    virtual void declareTypes(std::vector<PasteboardType> types, std::shared_ptr<PasteboardOwner> owner) = 0;
    /// Sets the data of `type`, declaring it after the others when it was not declared.
    virtual void setData(Foundation::Data data, const PasteboardType& type) = 0;
    /// Sets `text` as the data of the plain-string type.
    void setString(std::string_view text);
    /// Removes every type, its data and the owner.
    virtual void clearContents() = 0;

    /// The types on offer, in declaration order.
    [[nodiscard]] virtual std::vector<PasteboardType> types() = 0;
    /// The data of `type`: the data set, else what the owner provides; none when the type is not on offer or nothing
    /// provides data for it.
    [[nodiscard]] virtual std::optional<Foundation::Data> data(const PasteboardType& type) = 0;
    /// The plain string, when one is on offer.
    [[nodiscard]] std::optional<std::string> string();
    /// The file URLs of the URI list, in order; other URLs and comment lines are left out.
    [[nodiscard]] std::vector<Foundation::URL> fileURLs();
};

/// The file URLs of a "text/uri-list" body (RFC 2483): one URL a line, lines ending in CR LF or LF, "#" lines
/// comments; lines that are not file URLs are left out.
[[nodiscard]] std::vector<Foundation::URL> fileURLs(std::string_view uriList);

/// One declaration's types, data and owner. The pasteboards keep their contents in it, so that the fake and the
/// clipboard agree on when the owner is asked.
class PasteboardContents {
public:
    PasteboardContents() = default;
    PasteboardContents(std::vector<PasteboardType> types, std::shared_ptr<PasteboardOwner> owner);

    [[nodiscard]] const std::vector<PasteboardType>& types() const noexcept { return types_; }
    [[nodiscard]] bool declares(const PasteboardType& type) const;
    [[nodiscard]] const std::shared_ptr<PasteboardOwner>& owner() const noexcept { return owner_; }

    void setData(Foundation::Data data, const PasteboardType& type);
    /// The data set for `type`, else, for a declared type, what the owner sets on `pasteboard` when asked. A request
    /// made while the owner is answering for the same type gets nothing rather than asking again.
    [[nodiscard]] std::optional<Foundation::Data> data(const PasteboardType& type, Pasteboard& pasteboard);

private:
    std::vector<PasteboardType> types_;
    /// Parallel to `types_`.
    std::vector<std::optional<Foundation::Data>> data_;
    std::shared_ptr<PasteboardOwner> owner_;
    std::vector<PasteboardType> asking_;
};

} // namespace Platform::Pasteboard
