#include <RuvoDesignKit/Materials/Widgets/VisualEffectView.hpp>

#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QEvent>
#include <QPainter>

namespace RuvoDesignKit {

VisualEffectView::VisualEffectView(SurfaceMaterial material, int blendingMode, double alphaValue, QWidget* parent)
    : QWidget(parent), material_(material), blendingMode_(blendingMode), alphaValue_(alphaValue),
      appliedMaterial_(material), appliedBlendingMode_(blendingMode), appliedAlphaValue_(alphaValue) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VisualEffectView::update(SurfaceMaterial material, int blendingMode, double alphaValue) {
    material_ = material;
    blendingMode_ = blendingMode;
    alphaValue_ = alphaValue;
}

void VisualEffectView::paintEvent(QPaintEvent*) {
    const auto scheme = Platform::Views::environment(*this).get(Platform::Views::BuiltInEnvironment::colorScheme);
    QPainter painter(this);
    painter.setOpacity(appliedAlphaValue_);
    painter.fillRect(rect(), toQColor(materialColor(appliedMaterial_, scheme), scheme));
}

namespace {

/// Keeps the effect view the size of its widget, behind its other children.
class FollowsParentSize final : public QObject {
public:
    FollowsParentSize(QWidget& parent, QWidget& follower) : QObject(&follower), follower_(follower) {
        parent.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            follower_.setGeometry(static_cast<QWidget*>(watched)->rect());
            follower_.lower();
        }
        return false;
    }

private:
    QWidget& follower_;
};

} // namespace

VisualEffectView& blurBackground(QWidget& widget, SurfaceMaterial material, int blendingMode, double opacity) {
    auto* view = new VisualEffectView(material, blendingMode, opacity, &widget);
    view->setGeometry(widget.rect());
    view->lower();
    view->show();
    new FollowsParentSize(widget, *view);
    return *view;
}

} // namespace RuvoDesignKit
