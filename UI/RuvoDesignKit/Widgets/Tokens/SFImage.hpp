#pragma once

#include <RuvoDesignKit/Tokens/SFSymbol.hpp>

#include <Platform/RichText/Font.hpp>

#include <QIcon>
#include <QWidget>

#include <optional>

namespace RuvoDesignKit {

/// The image of `symbol` from the kit's bundle; none only when the bundle lacks its file.
[[nodiscard]] std::optional<QIcon> symbolImage(SFSymbol symbol);

/// A symbol drawn as its image tinted with the widget's text colour, `size` points tall and padded by `inset` on
/// every side. `weight` picks a stroke only where the image has variants; otherwise it is kept and does not change
/// the drawing. A symbol whose file is missing draws nothing and keeps its place.
class SFImage final : public QWidget {
public:
    SFImage(SFSymbol symbol, double size, double inset,
            Platform::RichText::FontWeight weight = Platform::RichText::FontWeight::regular, QWidget* parent = nullptr);
    /// At the standard size's point size and inset.
    SFImage(SFSymbol symbol, SFSymbol::Size size,
            Platform::RichText::FontWeight weight = Platform::RichText::FontWeight::regular, QWidget* parent = nullptr);

    [[nodiscard]] SFSymbol symbol() const { return symbol_; }
    /// The symbol's point size. It hides `QWidget::size()`, which stays reachable as `geometry().size()`.
    [[nodiscard]] double size() const { return size_; }
    [[nodiscard]] double inset() const { return inset_; }
    [[nodiscard]] Platform::RichText::FontWeight weight() const { return weight_; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SFSymbol symbol_;
    double size_;
    double inset_;
    Platform::RichText::FontWeight weight_;
    /// The image for the weight; empty when the bundle lacks it.
    QIcon icon_;
};

} // namespace RuvoDesignKit
