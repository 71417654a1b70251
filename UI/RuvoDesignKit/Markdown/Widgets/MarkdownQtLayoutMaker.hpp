#pragma once

#include <RuvoDesignKit/Markdown/MarkdownLayoutCoordinator.hpp>

#include <memory>

namespace RuvoDesignKit {

/// Renders with the toolkit's text measurer and lays out on the toolkit's text document: a short text on the main
/// thread, a long one on the layout thread. A text past the shown length limit is laid out in part, with a notice.
class MarkdownQtLayoutMaker final : public MarkdownLayoutMaker {
public:
    /// The one the content views share.
    [[nodiscard]] static std::shared_ptr<MarkdownQtLayoutMaker> shared();

    [[nodiscard]] std::shared_ptr<MarkdownContentLayout> makeLayout(const std::string& content,
                                                                    const MarkdownStyle& style, double width,
                                                                    bool isIdealProbe,
                                                                    Platform::Views::ColorScheme scheme) override;
    /// Lays out the first `firstPartLength` bytes or so of a longer rendered text first.
    [[nodiscard]] std::shared_ptr<MarkdownContentLayout>
    makeLayoutShowingStart(const std::string& content, const MarkdownStyle& style, double width, bool isIdealProbe,
                         Platform::Views::ColorScheme scheme, const FirstPart& firstPart) override;
    /// A few screens of a long table's rows or of wrapped lines.
    static constexpr std::size_t firstPartLength = 16 * 1024;
    [[nodiscard]] Platform::Concurrency::Executor* preparationExecutor() override;
};

} // namespace RuvoDesignKit
