#pragma once

#include <RuvoDesignKit/Materials/SurfaceTreatment.hpp>

#include <Platform/Views/ColorScheme.hpp>

#include <QLabel>
#include <QWidget>

#include <memory>

namespace RuvoDesignKit {
class SurfaceFrame;
}

namespace RuvoComponents {

class SystemMessageViewModel;

/// The rounded background of a system line, in points. The classic look picks its fill from `colorScheme`; the
/// companion look leaves light and dark to its material.
struct SystemMessageBackgroundModifier {
    bool isClassic;
    Platform::Views::ColorScheme colorScheme;

    struct Padding {
        double leading;
        double trailing;
        double top;
        double bottom;
        friend bool operator==(const Padding&, const Padding&) = default;
    };
    [[nodiscard]] Padding padding() const;
    /// The fill and border behind the padded line.
    [[nodiscard]] RuvoDesignKit::SurfaceTreatment treatment() const;
};

/// The line's text: one line, cut at its end with an ellipsis where it does not fit. Assistive tools and `text()`
/// keep the whole text.
class SystemMessageText final : public QLabel {
public:
    using QLabel::QLabel;

    /// The text as drawn at the current width.
    [[nodiscard]] QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// The pushpin and the localised "memory saved" text on one line over the system background.
class SystemMessageMemorySavedView final : public QWidget {
public:
    explicit SystemMessageMemorySavedView(bool isClassic, QWidget* parent = nullptr);

    [[nodiscard]] QLabel* emoji() const { return emoji_; }
    [[nodiscard]] SystemMessageText* text() const { return text_; }
    [[nodiscard]] RuvoDesignKit::SurfaceFrame* background() const { return background_; }
    [[nodiscard]] bool isClassic() const { return isClassic_; }

private:
    bool isClassic_;
    QLabel* emoji_;
    SystemMessageText* text_;
    RuvoDesignKit::SurfaceFrame* background_;
};

/// A system line of the transcript; its only kind shows the memory-saved line, in the window form's look.
class SystemMessageView final : public QWidget {
public:
    explicit SystemMessageView(std::shared_ptr<SystemMessageViewModel> viewModel, QWidget* parent = nullptr);

    [[nodiscard]] SystemMessageMemorySavedView* line() const { return line_; }

protected:
    bool event(QEvent* event) override;

private:
    void refresh();

    std::shared_ptr<SystemMessageViewModel> viewModel_;
    SystemMessageMemorySavedView* line_ = nullptr;
    bool isRebuilding_ = false;
};

} // namespace RuvoComponents
