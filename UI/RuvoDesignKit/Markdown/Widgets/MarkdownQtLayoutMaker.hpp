#pragma once

#include <RuvoDesignKit/Markdown/MarkdownLayoutCoordinator.hpp>

#include <memory>

namespace RuvoDesignKit {

/// Renders with the toolkit's text measurer and lays out on the toolkit's text document, on the main thread.
class MarkdownQtLayoutMaker final : public MarkdownLayoutMaker {
public:
    /// The one the content views share.
    [[nodiscard]] static std::shared_ptr<MarkdownQtLayoutMaker> shared();

    [[nodiscard]] std::shared_ptr<MarkdownContentLayout> makeLayout(const std::string& content,
                                                                    const MarkdownStyle& style, double width,
                                                                    bool isIdealProbe,
                                                                    Platform::Views::ColorScheme scheme) override;
};

} // namespace RuvoDesignKit
