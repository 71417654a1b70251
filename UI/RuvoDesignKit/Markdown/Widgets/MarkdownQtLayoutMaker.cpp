#include <RuvoDesignKit/Markdown/Widgets/MarkdownQtLayoutMaker.hpp>

#include <RuvoDesignKit/Markdown/MarkdownBlockWriters.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownQtTextMeasurer.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownTextDocument.hpp>

namespace RuvoDesignKit {

std::shared_ptr<MarkdownQtLayoutMaker> MarkdownQtLayoutMaker::shared() {
    static const auto maker = std::make_shared<MarkdownQtLayoutMaker>();
    return maker;
}

std::shared_ptr<MarkdownContentLayout> MarkdownQtLayoutMaker::makeLayout(const std::string& content,
                                                                         const MarkdownStyle& style, double width,
                                                                         bool isIdealProbe,
                                                                         Platform::Views::ColorScheme scheme) {
    static const auto measurer = std::make_shared<MarkdownQtTextMeasurer>();
    auto text = renderMarkdown(content, style, width, measurer);
    return makeContentLayout(content, makeTextSystem(std::move(text), width, scheme), isIdealProbe, width, style);
}

} // namespace RuvoDesignKit
