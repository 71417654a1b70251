#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/ColorCatalog.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitAsset.hpp>
#include <RuvoDesignKit/Widgets/Tokens/ColorCatalogueView.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

namespace {

using namespace RuvoDesignKit;
using Platform::RichText::Color;
using Platform::Views::ColorScheme;
using Platform::Views::OffscreenApplication;

/// Fills itself with one token, which it reads once; the colour is resolved on every paint.
class TokenFill final : public QWidget {
public:
    explicit TokenFill(const Color& token) : token_(token) { resize(40, 20); }

    [[nodiscard]] const QColor& drawn() const { return drawn_; }

protected:
    void paintEvent(QPaintEvent*) override {
        drawn_ = toQColor(token_, *this);
        QPainter painter(this);
        painter.fillRect(rect(), drawn_);
    }

private:
    const Color& token_;
    QColor drawn_;
};

class TokenWidgets : public testing::Test {
protected:
    void TearDown() override { OffscreenApplication::setColorScheme(ColorScheme::light); }
};

TEST_F(TokenWidgets, TokenDrawsTheDarkValueAfterTheSchemeChanges) {
    TokenFill fill(AppColor::Text::primary());
    OffscreenApplication::show(fill);
    const QColor light = toQColor(AppColor::Text::primary(), ColorScheme::light);
    const QColor dark = toQColor(AppColor::Text::primary(), ColorScheme::dark);
    EXPECT_EQ(light, QColor(0x1C, 0x1E, 0x24));
    EXPECT_EQ(dark, QColor(0xF2, 0xF3, 0xF5));
    fill.repaint();
    EXPECT_EQ(fill.drawn(), light);

    OffscreenApplication::setColorScheme(ColorScheme::dark);
    OffscreenApplication::drain();
    fill.repaint();
    EXPECT_EQ(fill.drawn(), dark);
}

TEST_F(TokenWidgets, ConversionsOfColoursAndImages) {
    const QColor secondary = toQColor(Color::asset("Colors/Text/Secondary"), ColorScheme::light);
    EXPECT_EQ(secondary.alpha(), 0xA6);
    EXPECT_EQ(toQColor(Color::sRGB(1, 0, 0, 0.5), ColorScheme::dark), QColor::fromRgbF(1, 0, 0, 0.5));

    const QIcon copy = toQIcon(RuvoDesignKitAsset::Icons::copy.declarativeImage());
    ASSERT_FALSE(copy.isNull());
    const QImage drawn = copy.pixmap(QSize(48, 48)).toImage();
    EXPECT_EQ(drawn.size(), QSize(48, 48));
    int inked = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            inked += qAlpha(drawn.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 50);
    EXPECT_TRUE(toQIcon(DeclarativeImage{"Icons/none", {}, false}).isNull());
}

TEST_F(TokenWidgets, CatalogueViewShowsEveryColour) {
    ColorCatalogueView view;
    view.resize(view.sizeHint());
    OffscreenApplication::show(view);
    // Four columns of swatches: the last one ends inside the view.
    EXPECT_GE(view.height(), 21 * 34);
    const QImage image = view.grab().toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(designKitColorsScreenshot().name, "design-kit-colors");
}

} // namespace
