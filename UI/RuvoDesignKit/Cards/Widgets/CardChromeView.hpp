#pragma once

#include <RuvoDesignKit/Cards/CardChromeLayout.hpp>

#include <Platform/Views/Binding.hpp>
#include <Platform/Views/Size.hpp>

#include <QWidget>

#include <optional>
#include <string>

class QVBoxLayout;

namespace RuvoDesignKit {

class SurfaceFrame;
class TextTypingView;

/// The frame of a card in the transcript: the title line (when the title is not empty) over the caller's content,
/// W wide and leading-aligned (W from `CardChromeLayout::width` and the environment's window form), on the
/// material when one is given. The title line's measured size, its paddings included, goes into `titleSize`.
/// Takes no focus.
class CardChromeView final : public QWidget {
public:
    /// `content` becomes the chrome's child.
    CardChromeView(std::string title, std::optional<double> overrideWidth,
                   Platform::Views::Binding<Platform::Views::Size> titleSize, double opacity, double borderWidth,
                   std::optional<BackgroundMaterialType> material, QWidget* content, QWidget* parent = nullptr);

    [[nodiscard]] const CardChromeLayout& chromeLayout() const { return layout_; }
    /// W as the chrome reads it now.
    [[nodiscard]] double cardWidth() const { return width_; }
    /// The title line (the padded text), or none without a title.
    [[nodiscard]] QWidget* titleLine() const { return titleLine_; }
    [[nodiscard]] TextTypingView* titleView() const { return titleView_; }
    /// The padded content, at least W wide.
    [[nodiscard]] QWidget* contentFrame() const { return contentFrame_; }
    [[nodiscard]] QWidget* content() const { return content_; }
    /// The material background, or none without a material.
    [[nodiscard]] SurfaceFrame* surface() const { return surface_; }

protected:
    bool event(QEvent* event) override;

private:
    void applyWidth();
    void buildTitle();

    CardChromeLayout layout_;
    Platform::Views::Binding<Platform::Views::Size> titleSize_;
    double width_ = 0;
    QWidget* stack_;
    QVBoxLayout* stackLayout_;
    QWidget* titleLine_ = nullptr;
    TextTypingView* titleView_ = nullptr;
    QWidget* contentFrame_;
    QWidget* content_;
    SurfaceFrame* surface_ = nullptr;
};

} // namespace RuvoDesignKit
