#include <RuvoComponents/Feedback/Widgets/SuggestionButtonStyle.hpp>

#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <QPainter>
#include <QPainterPath>

namespace RuvoComponents {

const Platform::RichText::Color& SuggestionButtonStyle::backgroundColor() const {
    return isHovered_ ? RuvoDesignKit::AppColor::Button::hover() : RuvoDesignKit::AppColor::Window::thin();
}

void SuggestionButtonStyle::paintBackground(QPainter& painter, const QRectF& rect, const QWidget& widget) const {
    QPainterPath path;
    path.addRoundedRect(rect, cornerRadius, cornerRadius);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, RuvoDesignKit::toQColor(backgroundColor(), widget));
}

} // namespace RuvoComponents
