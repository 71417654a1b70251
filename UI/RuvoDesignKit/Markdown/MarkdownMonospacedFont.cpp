#include <RuvoDesignKit/Markdown/MarkdownMonospacedFont.hpp>

#include <RuvoDesignKit/Markdown/MarkdownFontSystem.hpp>

#include <Platform/Foundation/Hasher.hpp>

#include <utility>

namespace RuvoDesignKit {

using Platform::RichText::Font;
using Platform::RichText::FontSystem;
using Platform::RichText::FontWeight;

namespace {

/// A non-owning handle on the process-wide font system, which lives for the rest of the process.
std::shared_ptr<const FontSystem> processFontSystem() {
    return {std::shared_ptr<const FontSystem>(), &markdownFontSystem()};
}

} // namespace

// Hashing doubles treats 0 and negative zero alike, as their equality does.
std::size_t MarkdownMonospacedFont::KeyHash::operator()(const Key& key) const noexcept {
    return Platform::Foundation::hashValues(key.size, key.weight);
}

MarkdownMonospacedFont::MarkdownMonospacedFont(std::shared_ptr<const FontSystem> fontSystem)
    : fontSystem_(std::move(fontSystem)) {}

MarkdownMonospacedFont& MarkdownMonospacedFont::shared() {
    static MarkdownMonospacedFont cache(processFontSystem());
    return cache;
}

std::shared_ptr<const Font> MarkdownMonospacedFont::make(double size, FontWeight weight) const {
    return fontSystem_->monospacedSystemFont(size, weight);
}

std::shared_ptr<const Font> MarkdownMonospacedFont::font(double size, FontWeight weight) {
    const Key key{size, weight.value};
    const std::lock_guard lock(mutex_);
    if (const auto found = fonts_.find(key); found != fonts_.end()) {
        return found->second;
    }
    if (auto made = make(size, weight)) {
        fonts_.emplace(key, made);
        return made;
    }
    if (auto fixedPitch = fontSystem_->userFixedPitchFont(size)) {
        return fixedPitch;
    }
    return fontSystem_->systemFont(size, weight);
}

std::size_t MarkdownBoldFontCache::SizeHash::operator()(double size) const noexcept {
    return Platform::Foundation::hashValues(size);
}

MarkdownBoldFontCache::MarkdownBoldFontCache(std::shared_ptr<const FontSystem> fontSystem)
    : fontSystem_(std::move(fontSystem)) {}

MarkdownBoldFontCache& MarkdownBoldFontCache::shared() {
    static MarkdownBoldFontCache cache(processFontSystem());
    return cache;
}

std::shared_ptr<const Font> MarkdownBoldFontCache::font(double size) {
    const std::lock_guard lock(mutex_);
    if (const auto found = fonts_.find(size); found != fonts_.end()) {
        return found->second;
    }
    auto made = fontSystem_->boldSystemFont(size);
    if (made && made->traits().bold && made->pointSize() == size) {
        fonts_.emplace(size, made);
    }
    return made;
}

} // namespace RuvoDesignKit
