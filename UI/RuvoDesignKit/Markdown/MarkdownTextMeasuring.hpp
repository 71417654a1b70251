#pragma once

#include <Platform/RichText/AttributedString.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace RuvoDesignKit {

/// Measures rich text set on one line, for fitting table columns. The toolkit's measurer is called on the main thread
/// and the toolkit's layout thread only; the fixed-advance one from any thread.
class MarkdownTextMeasuring {
public:
    MarkdownTextMeasuring();
    virtual ~MarkdownTextMeasuring() = default;

    /// The width of `text` on one unbounded line, rounded up to a whole point.
    [[nodiscard]] virtual double width(const Platform::RichText::AttributedString& text) const = 0;
    /// `width` of each of `texts`, in order: a measurer may share the work of setting up between them.
    [[nodiscard]] virtual std::vector<double>
    widths(const std::vector<Platform::RichText::AttributedString>& texts) const;

    /// The installed measurer (the view toolkit's, once a program installs it), else the fixed-advance one.
    [[nodiscard]] static std::shared_ptr<const MarkdownTextMeasuring> shared();
    /// Makes `measurer` the shared one; none goes back to the fixed-advance measurer.
    static void install(std::shared_ptr<const MarkdownTextMeasuring> measurer);

    /// Unique to this measurer and its copies for the life of the process, so that caches shared by measurers
    /// that measure differently keep their results apart.
    [[nodiscard]] std::uint64_t identity() const noexcept { return identity_; }

private:
    std::uint64_t identity_;
};

/// Without a toolkit: every grapheme advances 0.6 × its font's point size, so results do not depend on the fonts
/// installed.
class MarkdownFixedAdvanceMeasurer final : public MarkdownTextMeasuring {
public:
    [[nodiscard]] double width(const Platform::RichText::AttributedString& text) const override;
};

} // namespace RuvoDesignKit
