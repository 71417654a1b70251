/*
 * Turns the kit's colours, fonts and SVG images into the toolkit's QColor, QFont and QIcon. A
 * colour asked for a widget takes the scheme from that widget's environment and then goes through
 * the overload that takes a scheme. An image is first looked up in a bundle, and the file found is
 * wrapped in an icon engine that keeps one renderer and draws it at the size asked.
 */
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <RuvoDesignKit/Tokens/ColorCatalog.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <memory>

namespace RuvoDesignKit {
namespace {

/// Renders the SVG anew for every size asked, so icons stay sharp at any scale.
class SvgIconEngine final : public QIconEngine {
public:
    explicit SvgIconEngine(const QString& file) : file_(file), renderer_(std::make_shared<QSvgRenderer>(file)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        if (!renderer_->isValid()) {
            return;
        }
        painter->save();
        if (mode == QIcon::Disabled) {
            // Multiplied with the opacity already set rather than replacing it, so a painter at
            // 0.5 draws a disabled icon at 0.2.
            painter->setOpacity(painter->opacity() * 0.4);
        }
        QSizeF size = renderer_->defaultSize();
        // Fits the default size into the rect and centres it: a 20 by 10 drawing in a 40 by 40
        // rect becomes 40 by 20, starting 10 below the top.
        size.scale(rect.size(), Qt::KeepAspectRatio);
        const QRectF target(rect.x() + (rect.width() - size.width()) / 2,
                            rect.y() + (rect.height() - size.height()) / 2, size.width(), size.height());
        renderer_->render(painter, target);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        // A new QPixmap has undefined pixels, which would show around the drawing without this
        // fill.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        return renderer_->defaultSize().scaled(size, Qt::KeepAspectRatio);
    }

    // The copy shares the renderer through its shared_ptr, so the file is not parsed again.
    QIconEngine* clone() const override { return new SvgIconEngine(*this); }
    bool isNull() override { return !renderer_->isValid(); }

private:
    QString file_;
    std::shared_ptr<QSvgRenderer> renderer_;
};

} // namespace

QColor toQColor(const Platform::RichText::Color& color, Platform::Views::ColorScheme scheme) {
    const auto value = ColorCatalog::resolve(color, scheme);
    return QColor::fromRgbF(static_cast<float>(value.red()), static_cast<float>(value.green()),
                            static_cast<float>(value.blue()), static_cast<float>(value.alpha()));
}

QColor toQColor(const Platform::RichText::Color& color, const QWidget& widget) {
    return toQColor(color, Platform::Views::environment(widget).get(Platform::Views::BuiltInEnvironment::colorScheme));
}

QFont toQFont(const Platform::RichText::Font& font) {
    QFont made(QString::fromStdString(font.familyName()));
    made.setPointSizeF(font.pointSize());
    // The number is passed on unmapped and loses any fraction, so it must already be on QFont's
    // scale.
    made.setWeight(static_cast<QFont::Weight>(static_cast<int>(font.weight().value)));
    made.setItalic(font.traits().italic);
    return made;
}

QIcon toQIcon(const std::filesystem::path& svgFile) {
    // QIcon takes ownership of the engine.
    return QIcon(new SvgIconEngine(QString::fromStdString(svgFile.string())));
}

QIcon toQIcon(const DeclarativeImage& image) {
    const auto file = imageFile(image.name, image.bundle ? image.bundle() : RuvoDesignKitResources::bundle());
    return file ? toQIcon(*file) : QIcon();
}

} // namespace RuvoDesignKit
