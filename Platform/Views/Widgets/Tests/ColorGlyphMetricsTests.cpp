#include <Platform/Views/Widgets/ColorGlyphMetrics.hpp>

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <dlfcn.h>

#include <atomic>
#include <thread>

namespace {

// Every PNG image the process decodes, counted on its way to libpng (the test program exports the name, so
// FreeType's calls come here first).
std::atomic<int> decodedImages{0};

} // namespace

extern "C" void png_read_image(void* png, unsigned char** rows) {
    using ReadImage = void (*)(void*, unsigned char**);
    static const auto readImage = reinterpret_cast<ReadImage>(dlsym(RTLD_NEXT, "png_read_image"));
    ++decodedImages;
    readImage(png, rows);
}

namespace Platform::Views {
namespace {

QString emojiText() {
    QString text;
    for (int index = 0; index < 200; ++index) {
        text += QString::fromUtf8("ab\xF0\x9F\xA7\xB9\xE2\x9C\xA8 "); // a broom and sparkles
    }
    return text;
}

double laidOutHeight(const QString& text, double width) {
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 14));
    document.setPlainText(text);
    document.setTextWidth(width);
    return document.size().height();
}

TEST(ColorGlyphMetrics, ThisProgramsGlyphLoadsGoThroughThem) {
    EXPECT_TRUE(measuresColorGlyphsFromHeaders());
}

TEST(ColorGlyphMetrics, ColourEmojiAreLaidOutWithoutDecodingTheirImagesOnEveryThreadAndDecodedOnceForDrawing) {
    const QString text = emojiText();
    const int before = decodedImages;
    EXPECT_GT(laidOutHeight(text, 300), 0);
    std::thread([&] { EXPECT_GT(laidOutHeight(text, 400), 0); }).join();
    EXPECT_EQ(decodedImages - before, 0);

    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 14));
    document.setPlainText(text);
    document.setTextWidth(400);
    const auto draw = [&] {
        QImage image(400, static_cast<int>(document.size().height()) + 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        document.drawContents(&painter);
        painter.end();
        // Something of the colour glyphs is drawn: neither white nor the text's grey.
        bool coloured = false;
        for (int y = 0; y < image.height() && !coloured; ++y) {
            for (int x = 0; x < image.width() && !coloured; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                coloured = std::abs(pixel.red() - pixel.blue()) > 60;
            }
        }
        return coloured;
    };
    EXPECT_TRUE(draw());
    const int afterFirstDraw = decodedImages;
    // Two emoji at one size: a few images at most (the paint engine may keep a variant or two of each).
    EXPECT_GT(afterFirstDraw - before, 0);
    EXPECT_LE(afterFirstDraw - before, 16);
    EXPECT_TRUE(draw());
    EXPECT_EQ(decodedImages, afterFirstDraw);
}

} // namespace
} // namespace Platform::Views
