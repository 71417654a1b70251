#pragma once

#include <RuvoDesignKit/Markdown/MarkdownContentLayout.hpp>
#include <RuvoDesignKit/Markdown/MarkdownTextSystem.hpp>
#include <RuvoDesignKit/Markdown/MarkdownUTF16Index.hpp>

#include <algorithm>
#include <memory>
#include <string>

namespace RuvoDesignKit::Testing {

/// A text laid out as one block of a given natural width and height: at a narrower width it takes that width.
class FakeTextSystem final : public MarkdownTextSystem {
public:
    FakeTextSystem(std::string text, double width, double naturalWidth, double height)
        : text_(std::make_shared<const Platform::RichText::AttributedString>(std::move(text))),
          offsets_(text_->string()), width_(width), naturalWidth_(naturalWidth), height_(height) {}

    std::shared_ptr<const Platform::RichText::AttributedString> text() const override { return text_; }
    const std::string& string() const override { return text_->string(); }
    const MarkdownUTF16Index& offsets() const override { return offsets_; }
    double width() const override { return width_; }
    Platform::Views::ColorScheme colorScheme() const override { return Platform::Views::ColorScheme::light; }
    std::optional<Platform::Views::Rect> rect(MarkdownTextRange) const override {
        return Platform::Views::Rect(0, 0, std::min(width_, naturalWidth_), height_);
    }
    std::optional<Platform::Views::Rect> usedRect() const override { return rect({}); }
    std::optional<double> extraLineTop() const override { return std::nullopt; }

private:
    std::shared_ptr<const Platform::RichText::AttributedString> text_;
    MarkdownUTF16Index offsets_;
    double width_;
    double naturalWidth_;
    double height_;
};

/// A layout of `content` (also its rendered text) at `width` whose used width is the smaller of `width` and
/// `naturalWidth`.
inline std::shared_ptr<MarkdownContentLayout> fakeLayout(const std::string& content, double width, double naturalWidth,
                                                         double height,
                                                         const MarkdownStyle& style = MarkdownStyle::defaultStyle()) {
    return std::make_shared<MarkdownContentLayout>(
        content, std::make_shared<FakeTextSystem>(content, width, naturalWidth, height), true, width, style);
}

} // namespace RuvoDesignKit::Testing
