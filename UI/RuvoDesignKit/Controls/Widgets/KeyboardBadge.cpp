#include <RuvoDesignKit/Controls/Widgets/KeyboardBadge.hpp>

#include <RuvoDesignKit/Controls/KeyboardBadgeLook.hpp>
#include <RuvoDesignKit/Materials/Widgets/SurfaceFrame.hpp>
#include <RuvoDesignKit/Materials/Widgets/ViewHelperWidgets.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace RuvoDesignKit {

KeyboardBadge::KeyboardBadge(std::string symbol, QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbol)), label_(new QLabel(QString::fromStdString(symbol_))) {
    label_->setTextFormat(Qt::PlainText);
    label_->setFont(toQFont(Typography::smallButton()));
    label_->setAlignment(Qt::AlignCenter);
    const int padding = int(KeyboardBadgeLook::horizontalPadding);
    label_->setContentsMargins(padding, 0, padding, 0);
    const int side = int(KeyboardBadgeLook::minimumSide);
    label_->setMinimumSize(side, side);
    label_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    foregroundStyle(*label_, AppColor::Text::tertiary());

    surface_ = new SurfaceFrame(label_, this);
    surface_->setBackgroundStyle(KeyboardBadgeLook::material, KeyboardBadgeLook::cornerRadius, std::nullopt, false,
                                 false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(surface_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

} // namespace RuvoDesignKit
