#pragma once

#include <Platform/RichText/FontSystem.hpp>

#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace RuvoDesignKit {

/// Monospaced fonts by size and weight, each made once and shared for the life of the cache. Safe from any thread:
/// the lock is held across the whole lookup-or-create step, so two callers never make the same entry twice.
class MarkdownMonospacedFont {
public:
    explicit MarkdownMonospacedFont(std::shared_ptr<const Platform::RichText::FontSystem> fontSystem);

    /// The process-wide cache, over `markdownFontSystem()`.
    [[nodiscard]] static MarkdownMonospacedFont& shared();

    /// The cached monospaced design at this size and weight; when the system has none, the user's fixed-pitch font
    /// or else the system font of that size and weight, which is not kept, so the next call tries again. Never none.
    [[nodiscard]] std::shared_ptr<const Platform::RichText::Font> font(double size,
                                                                       Platform::RichText::FontWeight weight);
    /// The system font's monospaced design, freshly made, or none when the system cannot provide it.
    [[nodiscard]] std::shared_ptr<const Platform::RichText::Font> make(double size,
                                                                       Platform::RichText::FontWeight weight) const;

private:
    struct Key {
        double size;
        double weight;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept;
    };

    std::shared_ptr<const Platform::RichText::FontSystem> fontSystem_;
    std::mutex mutex_;
    /// Guarded by `mutex_`.
    std::unordered_map<Key, std::shared_ptr<const Platform::RichText::Font>, KeyHash> fonts_;
};

/// Bold system fonts by point size, for headings; made once per size and shared, safe from any thread like the
/// monospaced cache.
class MarkdownBoldFontCache {
public:
    explicit MarkdownBoldFontCache(std::shared_ptr<const Platform::RichText::FontSystem> fontSystem);

    /// The process-wide cache, over `markdownFontSystem()`.
    [[nodiscard]] static MarkdownBoldFontCache& shared();

    /// A bold system font of this size. Kept only when the system's answer has the bold trait and exactly this size;
    /// otherwise that answer is returned uncached.
    [[nodiscard]] std::shared_ptr<const Platform::RichText::Font> font(double size);

private:
    struct SizeHash {
        std::size_t operator()(double size) const noexcept;
    };

    std::shared_ptr<const Platform::RichText::FontSystem> fontSystem_;
    std::mutex mutex_;
    /// Guarded by `mutex_`.
    std::unordered_map<double, std::shared_ptr<const Platform::RichText::Font>, SizeHash> fonts_;
};

} // namespace RuvoDesignKit
