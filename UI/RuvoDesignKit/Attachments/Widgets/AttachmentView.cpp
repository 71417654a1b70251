/*
 * Builds the icon and the optional title once, in the constructor, into a single horizontal
 * layout; there is no later update path. The spacing is stored in that layout, and spacing() reads
 * it back from there. Mouse events pass through to the widget behind.
 */
#include <RuvoDesignKit/Attachments/Widgets/AttachmentView.hpp>

#include <RuvoDesignKit/Attachments/Widgets/AttachmentIcons.hpp>
#include <RuvoDesignKit/Attachments/Widgets/MiddleTruncatedLabel.hpp>
#include <RuvoDesignKit/Materials/Widgets/ViewHelperWidgets.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>
#include <RuvoDesignKit/Windows/Widgets/NSImageViewRepresentable.hpp>

#include <QHBoxLayout>

#include <cmath>

namespace RuvoDesignKit {

AttachmentView::AttachmentView(std::optional<QPixmap> icon, std::string title,
                               std::optional<Platform::Views::Size> size, QWidget* parent)
    : QWidget(parent), layout_(new QHBoxLayout(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const auto frame = size.value_or(Platform::Views::Size{44, 44});
    if (!icon) {
        // The side is the longer edge rounded up, so a 44.5 × 30 frame asks for a 45 pixel icon.
        icon = QPixmap::fromImage(genericDataIcon(static_cast<int>(std::ceil(std::max(frame.width, frame.height)))));
    }
    layout_->setContentsMargins(0, 0, 5, 0);
    layout_->setSpacing(title.empty() ? 0 : 2);
    iconView_ = new NSImageViewRepresentable(std::move(icon), frame, true, this);
    layout_->addWidget(iconView_, 0, Qt::AlignVCenter);
    // With an empty title titleLabel_ stays null, so callers of titleLabel() have to check it.
    if (!title.empty()) {
        titleLabel_ = new MiddleTruncatedLabel(QString::fromStdString(title), 2, this);
        titleLabel_->setFont(toQFont(Typography::caption()));
        foregroundStyle(*titleLabel_, AppColor::Text::secondary());
        layout_->addWidget(titleLabel_, 1, Qt::AlignVCenter);
    }
}

int AttachmentView::spacing() const {
    return layout_->spacing();
}

} // namespace RuvoDesignKit
