#include <RuvoComponents/Personalization/Widgets/SettingsItem.hpp>

#include <RuvoDesignKit/Materials/Widgets/ViewHelperWidgets.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace RuvoComponents {

namespace {

constexpr int imageSide = 20;
constexpr int imageInset = 10;
constexpr int rowInsetHorizontal = 10;
constexpr int rowInsetVertical = 6;

/// A label with `lineSpacing` between its lines and `inset` above and below. The text shows as given: escaped,
/// with its white space kept.
QLabel* textLine(const std::string& text, const Platform::RichText::Font& font, const Platform::RichText::Color& color,
                 double lineSpacing, int inset, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<div style=\"white-space: pre-wrap; line-height: %1px; "
                                  "-qt-line-height-type: line-distance;\">%2</div>")
                       .arg(lineSpacing)
                       .arg(QString::fromStdString(text).toHtmlEscaped()));
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setFont(RuvoDesignKit::toQFont(font));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    // The toolkit adds the line spacing after the last line too; the bottom inset takes it back.
    label->setContentsMargins(0, inset, 0, inset - int(std::lround(lineSpacing)));
    RuvoDesignKit::foregroundStyle(*label, color);
    return label;
}

} // namespace

SettingsItem::SettingsItem(std::optional<QIcon> image, std::string title, std::optional<std::string> description,
                           const std::function<QWidget*()>& control, QWidget* parent)
    : QWidget(parent) {
    namespace AppColor = RuvoDesignKit::AppColor;
    using RuvoDesignKit::Typography;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(rowInsetHorizontal, rowInsetVertical, rowInsetHorizontal, rowInsetVertical);
    row->setSpacing(0);
    if (image) {
        image_ = new QLabel(this);
        image_->setFixedSize(imageSide, imageSide);
        image_->setAlignment(Qt::AlignCenter);
        image_->setPixmap(image->pixmap(QSize(imageSide, imageSide)));
        row->addWidget(image_, 0, Qt::AlignVCenter);
        row->addSpacing(imageInset);
    }
    auto* texts = new QWidget(this);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Insets of 2.5 and 1.5 points, rounded to whole pixels.
    title_ = textLine(title, Typography::body4(), AppColor::Text::primary(), 5, 3, texts);
    column->addWidget(title_);
    if (description) {
        description_ = textLine(*description, Typography::caption(), AppColor::Text::secondary(), 3, 2, texts);
        column->addWidget(description_);
    }
    row->addWidget(texts, 1, Qt::AlignVCenter);
    if (control) {
        control_ = control();
    }
    if (control_) {
        control_->setParent(this);
        row->addWidget(control_, 0, Qt::AlignVCenter);
    }
}

} // namespace RuvoComponents
