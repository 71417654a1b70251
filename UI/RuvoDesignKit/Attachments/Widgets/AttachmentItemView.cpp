#include <RuvoDesignKit/Attachments/Widgets/AttachmentItemView.hpp>

#include <RuvoDesignKit/Attachments/AttachmentWorkspace.hpp>
#include <RuvoDesignKit/Attachments/Widgets/AttachmentThumbnailLoader.hpp>
#include <RuvoDesignKit/Attachments/Widgets/AttachmentThumbnailView.hpp>
#include <RuvoDesignKit/Attachments/Widgets/AttachmentView.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QHBoxLayout>
#include <QPointer>

namespace RuvoDesignKit {

AttachmentItemView::AttachmentItemView(Platform::Foundation::URL url, std::optional<Platform::Views::Size> specificSize,
                                       bool showFileName, QWidget* parent, const AttachmentImageGenerator& generator)
    : QAbstractButton(parent), url_(std::move(url)), size_(specificSize), showFileName_(showFileName),
      layout_(new QHBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
    loader_ = std::make_unique<AttachmentThumbnailLoader>(
        *this, url_, generator, [this](std::optional<AttachmentImageOutput> output) { setOutput(std::move(output)); });
    connect(this, &QAbstractButton::clicked, this, &AttachmentItemView::preview);
    rebuildLabel();
}

AttachmentItemView::~AttachmentItemView() = default;

bool AttachmentItemView::isThumbnailMode() const {
    return output_ && output_->source.kind() == AttachmentImageSource::Kind::imageThumbnail;
}

QSize AttachmentItemView::sizeHint() const {
    return label_ ? label_->sizeHint() : QAbstractButton::sizeHint();
}

void AttachmentItemView::paintEvent(QPaintEvent*) {
    // The label draws everything; the button has no face of its own and no focus ring.
}

void AttachmentItemView::showEvent(QShowEvent* event) {
    QAbstractButton::showEvent(event);
    loader_->start(Platform::Views::environment(*this).get(Platform::Views::BuiltInEnvironment::displayScale));
}

void AttachmentItemView::hideEvent(QHideEvent* event) {
    loader_->cancel();
    QAbstractButton::hideEvent(event);
}

void AttachmentItemView::setOutput(std::optional<AttachmentImageOutput> output) {
    output_ = std::move(output);
    rebuildLabel();
}

void AttachmentItemView::rebuildLabel() {
    delete label_;
    if (isThumbnailMode()) {
        label_ = new AttachmentThumbnailView(QPixmap::fromImage(output_->image), size_, 8, this);
    } else {
        std::optional<QPixmap> icon;
        if (output_) {
            icon = QPixmap::fromImage(output_->image);
        }
        label_ =
            new AttachmentView(std::move(icon), showFileName_ ? url_.lastPathComponent() : std::string(), size_, this);
    }
    layout_->addWidget(label_);
    updateGeometry();
}

void AttachmentItemView::preview() {
    // Nothing here previews in place: the file goes to the user's default application for as long as the hand-over
    // takes.
    // The opener may close the list this file was opened from: it gets a copy, and nothing here is touched after
    // it when this view went.
    const Platform::Foundation::URL url = url_;
    previewedURL_ = url;
    const auto desktop = Platform::Views::environment(*this).get(workspace);
    if (desktop) {
        const QPointer<AttachmentItemView> self(this);
        (void)desktop->open(url);
        if (!self) {
            return;
        }
    }
    previewedURL_.reset();
}

} // namespace RuvoDesignKit
