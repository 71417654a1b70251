/*
 * Builds a gallery entry of three captioned samples that show the same play at different moments.
 * Each sample pairs a painted field with a real glow widget whose manual clock is moved forward
 * once and then stands still, so the picture does not depend on when it is taken.
 */
#include <RuvoDesignKit/Input/Widgets/InputBorderGlowScreenshot.hpp>

#include <RuvoDesignKit/Input/Widgets/InputBorderGlow.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <Platform/Concurrency/ManualClock.hpp>

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <array>
#include <memory>

namespace RuvoDesignKit {

namespace {

constexpr int fieldWidth = 600;
constexpr int fieldHeight = 48;

/// A stand-in for the query field: its recessed rounded fill, a thin stroke and the prompt.
class QueryFieldSample final : public QWidget {
public:
    QueryFieldSample() { setFixedSize(fieldWidth, fieldHeight); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // Half a pixel in, the 1-pixel stroke fills whole pixels instead of straddling two rows;
        // the radius is the glow's 16 less that half.
        shape.addRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), 15.5, 15.5);
        painter.fillPath(shape, toQColor(AppColor::Window::recessed(), *this));
        painter.setPen(QPen(toQColor(AppColor::Stroke::regular(), *this), 1));
        painter.drawPath(shape);
        painter.setFont(toQFont(Typography::body1()));
        painter.setPen(toQColor(AppColor::Text::tertiary(), *this));
        painter.drawText(QRect(18, 0, width() - 36, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         QStringLiteral("Ask Ruvo to free up space…"));
    }
};

/// The field with its glow over it, the glow's clock stopped `seconds` into a play.
std::unique_ptr<QWidget> caughtAt(double seconds) {
    auto field = std::make_unique<QueryFieldSample>();
    auto clock = std::make_shared<Platform::Concurrency::ManualClock>();
    // The field owns the glow as its parent, and as a child the glow is painted over it.
    auto* glow =
        new InputBorderGlow({fieldWidth, fieldHeight}, 16, RoundedCornerStyle::continuous, 4, 0, field.get(), clock);
    glow->setGeometry(0, 0, fieldWidth, fieldHeight);
    // The trigger must change before the clock moves: the play starts at the clock's first
    // reading, and the advance then puts it `seconds` in.
    glow->setTrigger(1);
    clock->advance(Platform::Concurrency::Duration::seconds(seconds));
    return field;
}

} // namespace

Platform::Views::ScreenshotEntry inputBorderGlowScreenshot() {
    // This is 640 by 290: each sample takes 48 for the field and 26 for its caption and the gap
    // below it, with two gaps of 14 between samples and margins of 20 all round.
    return {"input-border-glow", QSize(fieldWidth + 40, 3 * (fieldHeight + 26) + 2 * 14 + 40), [] {
                auto root = std::make_unique<QWidget>();
                auto* layout = new QVBoxLayout(root.get());
                layout->setContentsMargins(20, 20, 20, 20);
                layout->setSpacing(0);
                const std::array<double, 3> moments{0.4, 1.0, 1.8};
                for (std::size_t i = 0; i < moments.size(); ++i) {
                    if (i > 0) {
                        layout->addSpacing(14);
                    }
                    auto* caption = new QLabel(QStringLiteral("%1 s into a play").arg(moments[i], 0, 'f', 1));
                    caption->setFixedHeight(22);
                    layout->addWidget(caption);
                    layout->addSpacing(4);
                    // The layout sits on root, so addWidget makes root the parent, which takes
                    // over the released pointer.
                    layout->addWidget(caughtAt(moments[i]).release());
                }
                layout->addStretch();
                return root;
            }};
}

} // namespace RuvoDesignKit
