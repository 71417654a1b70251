#pragma once

#include <RuvoDesignKit/Buttons/CopyButtonModel.hpp>

#include <QAbstractButton>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace RuvoDesignKit {

/// Where the copy button's reset sleeps and lands; the defaults are the continuous clock, the shared pool and the
/// main actor.
struct CopyButtonTiming {
    const Platform::Concurrency::Clock* clock = nullptr;
    Platform::Concurrency::Executor* sleeper = nullptr;
    Platform::Concurrency::MainExecutor* main = nullptr;
};

/// A small button that runs its copy, then shows a check mark (and, with a title, the copied title) for one
/// second; clicks during that second are ignored. Identified as "Copy Content Button".
class CopyButton final : public QAbstractButton {
public:
    /// The icon alone, or the icon followed by `buttonTitle`.
    struct Style {
        std::optional<QString> buttonTitle;
        [[nodiscard]] static Style icon() { return {}; }
        [[nodiscard]] static Style iconWithTitle(QString buttonTitle) { return {std::move(buttonTitle)}; }
    };

    using Timing = CopyButtonTiming;

    CopyButton(Style style, std::function<void()> action, double size, Timing timing = {}, QWidget* parent = nullptr);
    /// Copies `text` as markdown (HTML, RTF and the source) to the general pasteboard.
    CopyButton(const QString& text, Style style, double size, Timing timing = {}, QWidget* parent = nullptr);
    /// Copies `text` as markdown to `pasteboard`, which must outlive the button.
    CopyButton(const QString& text, Style style, double size, Platform::Pasteboard::Pasteboard& pasteboard,
               Timing timing = {}, QWidget* parent = nullptr);
    ~CopyButton() override;

    [[nodiscard]] bool didCopyText() const { return model_->didCopyText(); }
    [[nodiscard]] bool isHovered() const { return isHovered_; }
    /// The title drawn now: none for the icon style, the copied title while copied.
    [[nodiscard]] std::optional<QString> displayedTitle() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Style style_;
    double size_;
    bool isHovered_ = false;
    std::unique_ptr<CopyButtonModel> model_;
};

} // namespace RuvoDesignKit
