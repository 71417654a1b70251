#include <NoticeBoardUI/Common/Sources/SidePanel/Widgets/NotificationCardImageView.hpp>

#include <NoticeBoardUI/Resources/NoticeBoardUIImages.hpp>
#include <NoticeBoardUI/Resources/Widgets/NoticeBoardUIImageFiles.hpp>

#include <Platform/ViewKit/ColorPalette.hpp>
#include <Platform/ViewKit/Widgets/StyleProxy.hpp>
#include <Platform/Views/Widgets/WidgetOpacity.hpp>

#include <QPainter>

namespace NoticeBoardUI {

/// Draws its image scaled proportionally up or down into its bounds, centred.
class NotificationCardImageView::ImageView : public QWidget {
public:
    explicit ImageView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

    void setImage(QImage image) {
        image_ = std::move(image);
        update();
    }
    [[nodiscard]] const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (image_.isNull()) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF fitted = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        painter.drawImage(target, image_);
    }

private:
    QImage image_;
};

NotificationCardImageView::NotificationCardImageView()
    : imageView_(new ImageView(this)), spinner_(new Platform::ViewKit::CustomProgressView) {}

NotificationCardImageView::~NotificationCardImageView() = default;

void NotificationCardImageView::setupAppearance() {
    // The notification panels are dark in either scheme: the spinner is light on them, not the scheme's text colour.
    QPalette palette = spinner_->palette();
    palette.setColor(QPalette::WindowText, Platform::ViewKit::qColor(Platform::ViewKit::ColorPalette::white0(), *this));
    spinner_->setPalette(palette);
    spinner_->hide();
}

void NotificationCardImageView::buildUI() {
    spinner_->setParent(this);
    spinner_->raise();
}

void NotificationCardImageView::buildLayout() {
    imageView_->setGeometry(rect());
    const QSize spinnerSize = spinner_->sizeHint();
    spinner_->setGeometry(
        QRect(QPoint((width() - spinnerSize.width()) / 2, (height() - spinnerSize.height()) / 2), spinnerSize));
}

void NotificationCardImageView::resizeEvent(QResizeEvent* event) {
    NiblessView::resizeEvent(event);
    buildLayout();
}

void NotificationCardImageView::showEvent(QShowEvent* event) {
    NiblessView::showEvent(event);
    // A spinner is animated only while it is on screen.
    if (!spinner_->isHidden()) {
        spinner_->startAnimation();
    }
}

void NotificationCardImageView::hideEvent(QHideEvent* event) {
    NiblessView::hideEvent(event);
    spinner_->stopAnimation();
}

void NotificationCardImageView::configure(const NotificationImageReference& image, bool isRead,
                                          const std::shared_ptr<ImageLoader>& imageLoader) {
    alpha_ = isRead ? 0.6 : 1.0;
    Platform::Views::setWidgetOpacity(*this, alpha_);

    if (const auto* predefined = image.kind.predefined()) {
        cancellable_.cancel();
        lastCustomURL_.reset();
        showImage(NoticeBoardUIImages(iconName(*predefined)).image());
        return;
    }
    const auto& url = image.kind.custom()->icon;
    if (lastCustomURL_ == url) {
        return;
    }
    lastCustomURL_ = url;
    auto subscription = imageLoader->load(url).sink([this](const ImageLoader::State& state) { apply(state); });
    // The earlier subscription goes only once the new one is in place, so a shared download keeps running.
    std::swap(cancellable_, subscription);
    subscription.cancel();
}

void NotificationCardImageView::apply(const ImageLoader::State& state) {
    switch (state.kind()) {
    case ImageLoader::State::Case::loading:
        showSpinner();
        break;
    case ImageLoader::State::Case::failed:
        lastCustomURL_.reset();
        showImage(qImage(NoticeBoardUIAsset::Assets::Images::fallback));
        break;
    case ImageLoader::State::Case::loaded: {
        const auto* image = state.image()->get<QImage>();
        showImage(image ? *image : QImage());
        break;
    }
    }
}

void NotificationCardImageView::showImage(const QImage& image) {
    spinner_->stopAnimation();
    spinner_->hide();
    imageView_->setImage(image);
    imageView_->show();
}

void NotificationCardImageView::showSpinner() {
    imageView_->hide();
    spinner_->show();
    if (isVisible()) {
        spinner_->startAnimation();
    }
}

const QImage& NotificationCardImageView::shownImage() const {
    static const QImage none;
    return imageView_->isHidden() ? none : imageView_->image();
}

bool NotificationCardImageView::isImageVisible() const {
    return !imageView_->isHidden();
}

ImageLoader::Decode NotificationCardImageView::qImageDecoder() {
    return [](const std::string& body) -> std::optional<LoadedImage> {
        QImage image;
        if (!image.loadFromData(reinterpret_cast<const uchar*>(body.data()), static_cast<int>(body.size()))) {
            return std::nullopt;
        }
        return LoadedImage::make(std::move(image));
    };
}

} // namespace NoticeBoardUI
