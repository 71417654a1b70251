#include <RuvoComponents/Transcript/Widgets/StreamingTypewriterView.hpp>

#include <RuvoDesignKit/Markdown/Widgets/MarkdownView.hpp>

#include <RuvoUIExtensions/Typewriter/StreamingTypewriter.hpp>

#include <Platform/Views/Widgets/ObserveChanges.hpp>

#include <QVBoxLayout>

namespace RuvoComponents {

namespace {

RuvoDesignKit::MarkdownView::Value valueFor(const RuvoUIExtensions::StreamingTypewriter& typewriter,
                                            const std::string& fallbackText, const RuvoDesignKit::MarkdownStyle& style,
                                            bool showsStartFirst) {
    std::string displayed = typewriter.displayedText().get();
    return {displayed.empty() ? fallbackText : std::move(displayed),
            style,
            RuvoDesignKit::MarkdownLayout::intrinsic,
            RuvoDesignKit::MarkdownRendering::streaming(typewriter.isActive().get()),
            false,
            nullptr,
            showsStartFirst};
}

} // namespace

StreamingTypewriterView::StreamingTypewriterView(std::shared_ptr<RuvoUIExtensions::StreamingTypewriter> typewriter,
                                                 std::string fallbackText, const RuvoDesignKit::MarkdownStyle& style,
                                                 QWidget* parent,
                                                 RuvoDesignKit::MarkdownContentViewDependencies dependencies,
                                                 bool showsStartFirst)
    : QWidget(parent), typewriter_(std::move(typewriter)), fallbackText_(std::move(fallbackText)), style_(style),
      showsStartFirst_(showsStartFirst),
      markdown_(new RuvoDesignKit::MarkdownView(valueFor(*typewriter_, fallbackText_, style_, showsStartFirst_),
                                                nullptr, std::move(dependencies))) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(markdown_);
    observe();
}

void StreamingTypewriterView::setFallbackText(std::string fallbackText) {
    if (fallbackText == fallbackText_) {
        return;
    }
    fallbackText_ = std::move(fallbackText);
    refresh();
}

void StreamingTypewriterView::hold() {
    isHeld_ = true;
    markdown_->hold();
}

const std::string& StreamingTypewriterView::shownText() const {
    return markdown_->value().content;
}

void StreamingTypewriterView::refresh() {
    if (isHeld_) {
        return;
    }
    auto value = valueFor(*typewriter_, fallbackText_, style_, showsStartFirst_);
    const auto& current = markdown_->value();
    if (value.content.empty() && !current.content.empty() && !typewriter_->isActive().get()) {
        return; // the display empties when the typewriter stops, before the settled text reaches this view
    }
    if (value.content != current.content || value.rendering != current.rendering) {
        markdown_->setValue(std::move(value));
    }
}

void StreamingTypewriterView::observe() {
    Platform::Views::observeChanges(
        *this,
        [this] {
            (void)typewriter_->displayedText().get();
            (void)typewriter_->isActive().get();
        },
        [this] { refresh(); });
}

} // namespace RuvoComponents
