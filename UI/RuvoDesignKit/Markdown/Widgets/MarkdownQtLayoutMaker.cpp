#include <RuvoDesignKit/Markdown/Widgets/MarkdownQtLayoutMaker.hpp>

#include <RuvoDesignKit/Markdown/MarkdownBlockWriters.hpp>
#include <RuvoDesignKit/Markdown/MarkdownShownPart.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownLayoutThread.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownQtTextMeasurer.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownTextDocument.hpp>

#include <Platform/Concurrency/Cancellation.hpp>

namespace RuvoDesignKit {

namespace {

/// Rendered texts of at least this many bytes keep only their characters once their layouts are measured: their
/// attributes, about a hundred bytes a character, made a long reply's layout hold twice what its document does. A
/// copy from one renders them again; a shorter text, laid out on the main thread, keeps them for its copy.
constexpr std::size_t attributesKeptBelow = 4000;

const std::shared_ptr<const MarkdownTextMeasuring>& measurer() {
    static const std::shared_ptr<const MarkdownTextMeasuring> made = std::make_shared<MarkdownQtTextMeasurer>();
    return made;
}

/// Lets a long `document` of `content` (of `part` of its rendered text, for a first part) keep only its characters.
void releaseLongAttributes(MarkdownTextDocument& document, const std::string& content, const MarkdownStyle& style,
                           double width, std::optional<Platform::RichText::AttributedString::Range> part) {
    if (document.string().size() < attributesKeptBelow) {
        return;
    }
    document.releaseAttributes([content, style, width, part] {
        auto text = renderMarkdown(markdownShownPart(content), style, width, measurer());
        return part ? text.substring(*part) : text;
    });
}

} // namespace

std::shared_ptr<MarkdownQtLayoutMaker> MarkdownQtLayoutMaker::shared() {
    static const auto maker = std::make_shared<MarkdownQtLayoutMaker>();
    return maker;
}

std::shared_ptr<MarkdownContentLayout> MarkdownQtLayoutMaker::makeLayout(const std::string& content,
                                                                         const MarkdownStyle& style, double width,
                                                                         bool isIdealProbe,
                                                                         Platform::Views::ColorScheme scheme) {
    return makeLayoutShowingStart(content, style, width, isIdealProbe, scheme, nullptr);
}

std::shared_ptr<MarkdownContentLayout>
MarkdownQtLayoutMaker::makeLayoutShowingStart(const std::string& content, const MarkdownStyle& style, double width,
                                              bool isIdealProbe, Platform::Views::ColorScheme scheme,
                                              const FirstPart& firstPart) {
    const auto cancelled = [] { return Platform::Concurrency::isCancelled() || MarkdownLayoutThread::isStopping(); };
    // A make cancelled while it waited its turn renders nothing.
    if (cancelled()) {
        return nullptr;
    }
    auto text = renderMarkdown(markdownShownPart(content), style, width, measurer());
    if (cancelled()) {
        return nullptr;
    }
    // The whole text is rendered first: a table's columns are measured over all its rows, the first part's too.
    if (const auto part = firstPart ? markdownFirstPart(text, firstPartLength) : std::nullopt) {
        if (auto partDocument = makeTextSystem(text.substring(*part), width, scheme, cancelled)) {
            auto partLayout = makeContentLayout(content, partDocument, isIdealProbe, width, style, true);
            releaseLongAttributes(*partDocument, content, style, width, part);
            if (MarkdownLayoutThread::isCurrent()) {
                partDocument->handOver();
            }
            firstPart(std::move(partLayout));
        }
        if (cancelled()) {
            return nullptr;
        }
    }
    auto document = makeTextSystem(std::move(text), width, scheme, cancelled);
    if (!document) {
        return nullptr;
    }
    // The layout keeps the whole source, which the views compare and copy.
    auto layout = makeContentLayout(content, document, isIdealProbe, width, style);
    releaseLongAttributes(*document, content, style, width, std::nullopt);
    if (MarkdownLayoutThread::isCurrent()) {
        document->handOver();
    }
    return layout;
}

Platform::Concurrency::Executor* MarkdownQtLayoutMaker::preparationExecutor() {
    return &MarkdownLayoutThread::shared();
}

} // namespace RuvoDesignKit
