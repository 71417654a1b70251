#include <RuvoDesignKit/Tokens/RuvoDesignKitFontFamily.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitResources.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtFontRegistrar.hpp>
#include <RuvoDesignKit/Widgets/Tokens/SFImage.hpp>
#include <RuvoDesignKit/Widgets/Tokens/SymbolsScreenshot.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPalette>

#include <algorithm>

namespace RuvoDesignKit {
namespace {

using Platform::RichText::FontWeight;
using Platform::Views::OffscreenApplication;

/// Pixels that are not fully transparent, and whether all of them have `color`'s hue (antialiased edges only fade).
struct Ink {
    int pixels = 0;
    bool onlyColor = true;
    QRect bounds;
};

Ink inkOf(const QImage& image, QColor color) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 0) {
                continue;
            }
            ++ink.pixels;
            ink.bounds |= QRect(x, y, 1, 1);
            ink.onlyColor = ink.onlyColor && pixel.red() == color.red() && pixel.green() == color.green() &&
                            pixel.blue() == color.blue();
        }
    }
    return ink;
}

QImage drawn(SFImage& image, QColor textColor) {
    QPalette palette = image.palette();
    palette.setColor(QPalette::WindowText, textColor);
    image.setPalette(palette);
    image.resize(image.sizeHint());
    QImage canvas(image.sizeHint(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    image.render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
    return canvas.convertToFormat(QImage::Format_ARGB32);
}

TEST(TypeAndSymbolWidgets, CodeDrawsInTheBundledMonospacedFaceAt13Points) {
    auto registrar = std::make_shared<QtFontRegistrar>();
    FontRegistrar::install(registrar);
    const auto file = RuvoDesignKitResources::bundle().path("DejaVuSansMono.ttf");
    ASSERT_TRUE(file.has_value());

    const auto& code = Typography::code();
    EXPECT_EQ(code.postScriptName(), "DejaVuSansMono");
    EXPECT_EQ(code.familyName(), "DejaVu Sans Mono");
    EXPECT_TRUE(code.traits().monospace);
    EXPECT_TRUE(registrar->isRegistered(*file));
    const QFontInfo info(toQFont(code));
    EXPECT_EQ(info.family(), QStringLiteral("DejaVu Sans Mono"));
    // The toolkit draws at whole pixels: 13 points are 17 at 96 DPI.
    EXPECT_EQ(info.pixelSize(), 17);
    EXPECT_NEAR(info.pointSizeF(), 13, 0.5);
    EXPECT_TRUE(info.fixedPitch());
    FontRegistrar::install(nullptr);
}

TEST(TypeAndSymbolWidgets, TheToolkitsRegistrarMakesNoFaceItCannotFind) {
    QtFontRegistrar registrar;
    EXPECT_EQ(registrar.font("NoSuchFace-Regular", 13), nullptr);
    EXPECT_FALSE(registrar.registerFile("/nonexistent/NoSuchFace.ttf"));
    // DejaVu Sans is installed on the system: its face is found by PostScript name without registering a file.
    const auto installed = registrar.font("DejaVuSans", 12);
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(installed->familyName(), "DejaVu Sans");
    EXPECT_FALSE(installed->traits().monospace);
}

TEST(TypeAndSymbolWidgets, WeightsMapOntoTheToolkitsScale) {
    struct Case {
        FontWeight weight;
        QFont::Weight expected;
    };
    for (const auto& [weight, expected] :
         {Case{FontWeight::regular, QFont::Normal}, Case{FontWeight::medium, QFont::Medium},
          Case{FontWeight::semibold, QFont::DemiBold}, Case{FontWeight::bold, QFont::Bold}}) {
        const Platform::RichText::Font font("DejaVuSans", "DejaVu Sans", 13, weight, {});
        EXPECT_EQ(toQFont(font).weight(), expected) << weight.value;
    }
    EXPECT_EQ(toQFont(Typography::title3()).weight(), QFont::Bold);
    EXPECT_EQ(toQFont(Typography::body3()).pointSizeF(), 13);
}

TEST(TypeAndSymbolWidgets, EverySymbolLoadsItsImageFromTheBundle) {
    for (const auto symbol : SFSymbol::allCases()) {
        const auto icon = symbolImage(symbol);
        ASSERT_TRUE(icon.has_value()) << symbol.rawValue();
        EXPECT_FALSE(icon->isNull()) << symbol.rawValue();
        const QImage image = icon->pixmap(QSize(32, 32)).toImage();
        EXPECT_GT(inkOf(image, Qt::black).pixels, 20) << symbol.rawValue() << " draws nothing";
        // At full strength, as the colour it is drawn in: no part of a symbol's picture is translucent throughout.
        int strongest = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                strongest = std::max(strongest, image.pixelColor(x, y).alpha());
            }
        }
        EXPECT_GE(strongest, 250) << symbol.rawValue();
    }
}

TEST(TypeAndSymbolWidgets, AnImageKeepsItsFieldsAndDrawsInTheTextColourInsideItsInset) {
    SFImage medium(SFSymbol::plus, SFSymbol::Size::medium, FontWeight::bold);
    EXPECT_EQ(medium.symbol(), SFSymbol::plus);
    EXPECT_EQ(medium.size(), 10);
    EXPECT_EQ(medium.inset(), 8);
    EXPECT_EQ(medium.weight(), FontWeight::bold);
    EXPECT_EQ(medium.sizeHint(), QSize(26, 26));

    SFImage large(SFSymbol::plus, SFSymbol::Size::large, FontWeight::bold);
    EXPECT_EQ(large.size(), 32);
    EXPECT_EQ(large.inset(), 6);
    EXPECT_EQ(SFImage(SFSymbol::plus, 20, 2).weight(), FontWeight::regular);

    const auto ink = inkOf(drawn(large, QColor(200, 30, 40)), QColor(200, 30, 40));
    EXPECT_GT(ink.pixels, 50);
    EXPECT_TRUE(ink.onlyColor);
    EXPECT_TRUE(QRect(6, 6, 32, 32).contains(ink.bounds))
        << ink.bounds.x() << "," << ink.bounds.y() << " " << ink.bounds.width() << "x" << ink.bounds.height();
}

TEST(TypeAndSymbolWidgets, TheWeightChangesTheStrokeOnlyWhereAVariantExists) {
    const auto pixels = [](SFSymbol symbol, FontWeight weight) {
        SFImage image(symbol, SFSymbol::Size::large, weight);
        return inkOf(drawn(image, Qt::black), Qt::black).pixels;
    };
    EXPECT_GT(pixels(SFSymbol::chevronUpChevronDown, FontWeight::bold),
              pixels(SFSymbol::chevronUpChevronDown, FontWeight::regular));
    EXPECT_EQ(pixels(SFSymbol::trash, FontWeight::bold), pixels(SFSymbol::trash, FontWeight::regular));
}

TEST(TypeAndSymbolWidgets, TheSymbolsScreenshotBuilds) {
    FontRegistrar::install(std::make_shared<QtFontRegistrar>());
    const auto entry = designKitSymbolsScreenshot();
    EXPECT_EQ(entry.name, "design-kit-symbols");
    auto view = entry.build();
    view->resize(entry.size);
    OffscreenApplication::show(*view);
    std::size_t images = 0;
    for (auto* child : view->findChildren<QWidget*>()) {
        images += dynamic_cast<SFImage*>(child) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(images, SFSymbol::allCases().size() * 3);
    FontRegistrar::install(nullptr);
}

} // namespace
} // namespace RuvoDesignKit
