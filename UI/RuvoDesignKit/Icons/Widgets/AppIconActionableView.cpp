/*
 * Builds a row of icon, optional title and optional trailing widget. Both constructors differ only
 * in the icon widget they make, one looking it up by application identifier and the other showing
 * a given image, and then share build. The widgets become children of the row, which deletes them
 * with itself.
 */
#include <RuvoDesignKit/Icons/Widgets/AppIconActionableView.hpp>

#include <RuvoDesignKit/Icons/Widgets/AppIconView.hpp>
#include <RuvoDesignKit/Materials/Widgets/ViewHelperWidgets.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>
#include <RuvoDesignKit/Windows/Widgets/NSImageViewRepresentable.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

#include <cmath>

namespace RuvoDesignKit {
namespace {

const Platform::RichText::Color& roleColor(UIRole role) {
    switch (role) {
    case UIRole::primary:
        return AppColor::Text::primary();
    case UIRole::secondary:
        return AppColor::Text::secondary();
    // Tertiary leaves the switch for the final return, which also answers a value outside the
    // enumerators.
    case UIRole::tertiary:
        break;
    }
    return AppColor::Text::tertiary();
}

} // namespace

AppIconActionableView::AppIconActionableView(const std::string& bundleIdentifier, std::optional<std::string> title,
                                             double iconSize, QWidget* actionableContent, UIRole role, QWidget* parent)
    : QWidget(parent) {
    // The icon is created without a parent; adding it to the layout in build makes the row its
    // owner.
    build(new AppIconView(bundleIdentifier, std::nullopt, Platform::Views::Size{iconSize, iconSize}, false),
          std::move(title), iconSize, actionableContent, role);
}

AppIconActionableView::AppIconActionableView(const QImage& icon, std::optional<std::string> title, double iconSize,
                                             QWidget* actionableContent, UIRole role, QWidget* parent)
    : QWidget(parent) {
    build(new NSImageViewRepresentable(QPixmap::fromImage(icon), Platform::Views::Size{iconSize, iconSize}, true),
          std::move(title), iconSize, actionableContent, role);
}

void AppIconActionableView::build(QWidget* icon, std::optional<std::string> title, double iconSize,
                                  QWidget* actionableContent, UIRole role) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    icon_ = icon;
    // Rounded to the nearest whole pixel, so 23.5 becomes 24. The fixed size keeps a long title
    // from squeezing the icon.
    const int side = static_cast<int>(std::lround(iconSize));
    icon_->setFixedSize(side, side);
    layout->addWidget(icon_, 0, Qt::AlignVCenter);
    // Without a title the pointer stays null. With two lines of height h the label is 9 + 2(h +
    // 18) - 9 = 2h + 36 high, which equals 9 + h + 18 + h + 9.
    if (title) {
        // 18 points between lines ("line-distance"), 9 above and below the text.
        title_ =
            new QLabel(QStringLiteral("<div style=\"line-height: 18px; -qt-line-height-type: line-distance;\">%1</div>")
                           .arg(QString::fromStdString(*title).toHtmlEscaped()),
                       this);
        // Stated outright, since the line distance exists only in rich text. The title was escaped
        // above, so "a<b" shows as typed.
        title_->setTextFormat(Qt::RichText);
        title_->setWordWrap(true);
        title_->setAlignment(Qt::AlignLeading | Qt::AlignTop);
        title_->setFont(toQFont(Typography::body4()));
        title_->setTextInteractionFlags(Qt::NoTextInteraction);
        // Clicks on the title go to the row beneath it.
        title_->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The toolkit adds the line distance after the last line too: the bottom inset takes it back, so the text
        // has 9 above and 9 below.
        title_->setContentsMargins(0, 9, 0, 9 - 18);
        foregroundStyle(*title_, roleColor(role));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        // Setting a new policy replaces the label's own, including the flag that word wrapping
        // turned on; without it here the row would not grow as the title wraps.
        policy.setHeightForWidth(true);
        title_->setSizePolicy(policy);
        // The title alone has a stretch factor, so it takes the spare width and pushes the
        // trailing content to the far edge.
        layout->addWidget(title_, 1, Qt::AlignVCenter);
    }
    if (actionableContent) {
        content_ = actionableContent;
        // From here on the row owns the caller's widget. A null pointer is allowed and leaves the
        // row without trailing content.
        content_->setParent(this);
        layout->addWidget(content_, 0, Qt::AlignVCenter);
    }
}

} // namespace RuvoDesignKit
