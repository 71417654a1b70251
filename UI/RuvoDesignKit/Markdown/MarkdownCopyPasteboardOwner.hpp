#pragma once

#include <RuvoDesignKit/Markdown/MarkdownCopyExporter.hpp>

#include <Platform/Pasteboard/PasteboardOwner.hpp>

#include <functional>
#include <optional>
#include <string>

namespace RuvoDesignKit {

/// Makes the HTML and RTF of a long message, or of a selection in a long text, when a reader first asks for one of
/// them; the pasteboard holds it for as long as the declaration stands. Main thread only.
class MarkdownCopyPasteboardOwner final : public Platform::Pasteboard::PasteboardOwner {
public:
    using Make = std::function<std::optional<MarkdownCopyExporter::Flavors>()>;

    /// The flavours of `markdown` rendered.
    explicit MarkdownCopyPasteboardOwner(std::string markdown) : markdown_(std::move(markdown)) {}
    /// The flavours `make` gives.
    explicit MarkdownCopyPasteboardOwner(Make make) : make_(std::move(make)) {}

    [[nodiscard]] const std::string& markdown() const noexcept { return markdown_; }
    /// None until the first request; then the flavours every later request reuses.
    [[nodiscard]] const std::optional<MarkdownCopyExporter::Flavors>& flavors() const noexcept { return flavors_; }

    /// Sets the representation of `type`, when there is one, on `pasteboard`; any other type gets nothing.
    void provideData(Platform::Pasteboard::Pasteboard& pasteboard,
                     const Platform::Pasteboard::PasteboardType& type) override;

private:
    std::string markdown_;
    Make make_;
    std::optional<MarkdownCopyExporter::Flavors> flavors_;
};

} // namespace RuvoDesignKit
