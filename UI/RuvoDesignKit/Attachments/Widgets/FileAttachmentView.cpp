/*
 * Shows one file as a row whose picture and details are updated along separate paths. The picture
 * comes from the loader, started on show and cancelled on hide, and arrives in setOutput, which
 * also reloads the view model. The details follow the model: observeModel watches its fields, a
 * change queues one rebuildDetails, and that empties and refills the details row. Clicks on the
 * picture, the name or the folder go to the `workspace` found in the environment.
 */
#include <RuvoDesignKit/Attachments/Widgets/FileAttachmentView.hpp>

#include <RuvoDesignKit/Attachments/AttachmentWorkspace.hpp>
#include <RuvoDesignKit/Attachments/Widgets/AttachmentIcons.hpp>
#include <RuvoDesignKit/Attachments/Widgets/AttachmentThumbnailLoader.hpp>
#include <RuvoDesignKit/Attachments/Widgets/BulletDivider.hpp>
#include <RuvoDesignKit/Attachments/Widgets/MiddleTruncatedLabel.hpp>
#include <RuvoDesignKit/Materials/Widgets/ViewHelperWidgets.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitStrings.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>
#include <RuvoDesignKit/Windows/Widgets/NSImageViewRepresentable.hpp>

#include <RuvoUIExtensions/Widgets/Layout/TransformEffect.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace RuvoDesignKit {
namespace {

int rounded(double points) {
    return static_cast<int>(std::lround(points));
}

/// A plain button around a label that takes its whole rectangle; no face and no focus ring of its own.
class LabelButton final : public QAbstractButton {
public:
    // The layout makes the label a child of the button, so callers may pass a label without a
    // parent. The label ignores the mouse so that clicks on its text reach the button.
    LabelButton(QWidget* label, QWidget* parent) : QAbstractButton(parent), label_(label) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(label_);
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::StrongFocus);
        // The button takes over the label's size policy, so the layout around it stretches or
        // shrinks it as it would the bare label.
        QSizePolicy policy = label_->sizePolicy();
        setSizePolicy(policy);
    }
    // Size questions are answered by the inner layout, so a label whose height depends on its
    // width, such as wrapped text, passes that on to the outer layout.
    [[nodiscard]] QSize sizeHint() const override { return layout()->sizeHint(); }
    [[nodiscard]] QSize minimumSizeHint() const override { return layout()->minimumSize(); }
    [[nodiscard]] bool hasHeightForWidth() const override { return layout()->hasHeightForWidth(); }
    [[nodiscard]] int heightForWidth(int width) const override { return layout()->heightForWidth(width); }

protected:
    // QAbstractButton leaves paintEvent pure virtual, so an override is required; the label paints
    // itself as a child widget.
    void paintEvent(QPaintEvent*) override {}

private:
    QWidget* label_;
};

/// The row's picture fitted into a fixed frame.
class ThumbnailButton final : public QAbstractButton {
public:
    ThumbnailButton(Platform::Views::Size size, QWidget* parent) : QAbstractButton(parent) {
        setFixedSize(rounded(size.width), rounded(size.height));
        setFocusPolicy(Qt::StrongFocus);
    }
    void setPicture(QPixmap picture) {
        // The icon is set before the move, which would leave `picture` without its content.
        // paintEvent draws picture_, not the icon.
        setIcon(QIcon(picture));
        picture_ = std::move(picture);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (picture_.isNull()) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // An 800 × 600 picture in a 60 × 60 frame becomes 60 × 45 and is drawn from y = (60 - 45)
        // / 2 = 7.5, leaving equal bands above and below.
        const QSizeF fitted = picture_.deviceIndependentSize().scaled(QSizeF(size()), Qt::KeepAspectRatio);
        painter.drawPixmap(QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted),
                           picture_, QRectF(picture_.rect()));
    }

private:
    QPixmap picture_;
};

QLabel* secondaryText(const std::string& text, QWidget* parent) {
    auto* label = new QLabel(QString::fromStdString(text), parent);
    foregroundStyle(*label, AppColor::Text::secondary());
    return label;
}

} // namespace

FileAttachmentView::FileAttachmentView(Platform::Foundation::URL url, bool showEnclosingFolder,
                                       Platform::Views::Size size, QWidget* parent,
                                       const AttachmentImageGenerator& generator)
    : QWidget(parent), url_(std::move(url)), size_(size), showEnclosingFolder_(showEnclosingFolder),
      viewModel_(std::make_unique<FileAttachmentViewModel>(url_)) {
    // The model is filled before rebuildDetails reads it at the end of the constructor.
    viewModel_->reload();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* thumbnail = new ThumbnailButton(size_, this);
    // The icon is made in device pixels: a 60 × 60 frame at a pixel ratio of 2 asks for 120. It
    // stays until setOutput replaces it.
    thumbnail->setPicture(
        QPixmap::fromImage(genericDataIcon(rounded(std::max(size_.width, size_.height) * devicePixelRatioF()))));
    thumbnailButton_ = thumbnail;
    row->addWidget(thumbnailButton_, 0, Qt::AlignVCenter);

    info_ = new QWidget(this);
    auto* column = new QVBoxLayout(info_);
    column->setContentsMargins(0, 0, 0, 0);
    nameLabel_ = new MiddleTruncatedLabel(QString::fromStdString(url_.lastPathComponent()), 2);
    nameLabel_->setFont(toQFont(Typography::mediumButton()));
    foregroundStyle(*nameLabel_, AppColor::Text::primary());
    nameButton_ = new LabelButton(nameLabel_, info_);
    column->addWidget(nameButton_, 0, Qt::AlignLeft);
    detailsRow_ = new QWidget(info_);
    detailsLayout_ = new QHBoxLayout(detailsRow_);
    detailsLayout_->setContentsMargins(0, 0, 0, 0);
    detailsLayout_->setSpacing(5);
    column->addWidget(detailsRow_, 0, Qt::AlignLeft);
    row->addWidget(info_, 1, Qt::AlignVCenter);

    connect(thumbnailButton_, &QAbstractButton::clicked, this, &FileAttachmentView::preview);
    connect(nameButton_, &QAbstractButton::clicked, this, &FileAttachmentView::preview);
    // The callback holds a plain `this`. loader_ is the last member declared, so it is destroyed
    // before the other members that setOutput uses; keep it last.
    loader_ = std::make_unique<AttachmentThumbnailLoader>(
        *this, url_, generator, [this](std::optional<AttachmentImageOutput> output) { setOutput(std::move(output)); });
    // This first, direct call fills the row and also sets up the observation; later calls come
    // through the queue.
    rebuildDetails();
}

// Defined here because the header only forward-declares AttachmentThumbnailLoader, and unique_ptr
// needs the complete type to delete it.
FileAttachmentView::~FileAttachmentView() = default;

double FileAttachmentView::detailsOpacity() const {
    return detailsOpacity_;
}

std::vector<std::string> FileAttachmentView::details() const {
    return details_;
}

void FileAttachmentView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The scale is read at each show, so a row shown again loads for the display scale that holds
    // then.
    loader_->start(Platform::Views::environment(*this).get(Platform::Views::BuiltInEnvironment::displayScale));
}

// Hiding cancels the load but keeps output_ and the picture already drawn; the next show calls
// start again.
void FileAttachmentView::hideEvent(QHideEvent* event) {
    loader_->cancel();
    QWidget::hideEvent(event);
}

// No output puts the generic icon back. The model is reloaded in both cases, so the file's state
// is read again with every result, and changed fields reach the details row through observeModel.
void FileAttachmentView::setOutput(std::optional<AttachmentImageOutput> output) {
    output_ = std::move(output);
    // The cast holds because the constructor stores a ThumbnailButton in thumbnailButton_ and
    // nothing replaces it.
    auto* thumbnail = static_cast<ThumbnailButton*>(thumbnailButton_);
    if (output_) {
        thumbnail->setPicture(QPixmap::fromImage(output_->image));
    } else {
        thumbnail->setPicture(
            QPixmap::fromImage(genericDataIcon(rounded(std::max(size_.width, size_.height) * devicePixelRatioF()))));
    }
    viewModel_->reload();
}

// The values read in the first function are thrown away: reading them is what marks the fields as
// watched. They must match the fields rebuildDetails uses, so a new field there has to be read
// here too.
void FileAttachmentView::observeModel() {
    Platform::Concurrency::withObservationTracking(
        [this] {
            (void)viewModel_->fileExists.get();
            (void)viewModel_->enclosingDirectoryName.get();
            (void)viewModel_->lastModifiedDate.get();
            (void)viewModel_->lastModifiedTime.get();
        },
        [this] {
            // Several fields change in one reload: draw once, after it.
            if (!rebuildPending_) {
                // The first change sets the flag and queues the call; further changes find it set
                // and do nothing. As `this` is the context object, Qt drops the queued call if the
                // view is destroyed first.
                rebuildPending_ = true;
                QMetaObject::invokeMethod(
                    this, [this] { rebuildDetails(); }, Qt::QueuedConnection);
            }
        });
}

void FileAttachmentView::rebuildDetails() {
    // Cleared first, because while the flag is true the change callback queues nothing. The
    // observation is then set up again before the fields are read.
    rebuildPending_ = false;
    observeModel();
    const bool exists = viewModel_->fileExists.get();
    const auto folder = viewModel_->enclosingDirectoryName.get();
    const auto date = viewModel_->lastModifiedDate.get();
    const auto time = viewModel_->lastModifiedTime.get();

    // takeAt only detaches the item from the layout, so the widget and the item are both deleted
    // here. Deleting the folder button takes its icon and name with it.
    while (auto* item = detailsLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The old button has just been deleted, so the pointer must not outlive it; it stays null when
    // no folder is shown.
    folderButton_ = nullptr;
    details_.clear();
    // Qt draws one effect per widget and none nested inside another, and the blended texts carry theirs: the
    // half opacity goes onto each drawn leaf, in the same effect as its blend.
    std::vector<QWidget*> leaves{nameLabel_};
    const auto addBullet = [&] {
        leaves.push_back(new BulletDivider(detailsRow_));
        detailsLayout_->addWidget(leaves.back(), 0, Qt::AlignVCenter);
        details_.emplace_back("\u2022");
    };
    const auto addText = [&](const std::string& text) {
        leaves.push_back(secondaryText(text, detailsRow_));
        detailsLayout_->addWidget(leaves.back(), 0, Qt::AlignVCenter);
        details_.push_back(text);
    };

    if (showEnclosingFolder_) {
        // Created without a parent: LabelButton's layout takes it over below. The icon and the
        // name are listed as separate leaves, not their container, so that each gets its own
        // opacity.
        auto* label = new QWidget;
        auto* layout = new QHBoxLayout(label);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(5);
        auto* icon = new NSImageViewRepresentable(QPixmap::fromImage(folderIcon(rounded(18 * devicePixelRatioF()))),
                                                  Platform::Views::Size{18, 18}, true, label);
        layout->addWidget(icon, 0, Qt::AlignVCenter);
        auto* name = secondaryText(folder, label);
        leaves.push_back(icon);
        leaves.push_back(name);
        name->setWordWrap(true);
        layout->addWidget(name, 0, Qt::AlignVCenter);
        folderButton_ = new LabelButton(label, detailsRow_);
        connect(folderButton_, &QAbstractButton::clicked, this, &FileAttachmentView::revealInFileViewer);
        detailsLayout_->addWidget(folderButton_, 0, Qt::AlignVCenter);
        details_.push_back("[folder] " + folder);
    }
    if (exists) {
        // For an existing file in "Holiday Plans" details_ becomes "[folder] Holiday Plans", a
        // bullet, the date, a bullet and the time. Without the folder the date comes first and has
        // no bullet before it.
        if (date) {
            if (showEnclosingFolder_) {
                addBullet();
            }
            addText(*date);
        }
        if (time) {
            addBullet();
            addText(*time);
        }
    } else {
        // The bullet needs a folder name to stand after; with an empty name the note follows the
        // folder button directly.
        if (showEnclosingFolder_ && !folder.empty()) {
            addBullet();
        }
        addText(RuvoDesignKitStrings::Attachment::fileDeleted());
    }
    // The opacity is also set when it is 1.0: nameLabel_ survives rebuilds and would stay at half
    // opacity after a deleted file came back.
    detailsOpacity_ = exists ? 1.0 : 0.5;
    for (auto* leaf : leaves) {
        RuvoUIExtensions::TransformEffect::on(*leaf).setOpacity(detailsOpacity_);
    }
}

void FileAttachmentView::preview() {
    // The opener may close the list this file was opened from: it gets a copy, and nothing here is touched after
    // it when this view went.
    const Platform::Foundation::URL url = url_;
    // previewedURL_ has a value only while open() runs; with no workspace in the environment it is
    // set and reset at once.
    previewedURL_ = url;
    if (const auto desktop = Platform::Views::environment(*this).get(workspace)) {
        // The QPointer turns null when the view is destroyed, which makes the check after open()
        // possible without touching the view.
        const QPointer<FileAttachmentView> self(this);
        (void)desktop->open(url);
        if (!self) {
            return;
        }
    }
    previewedURL_.reset();
}

void FileAttachmentView::revealInFileViewer() {
    // Without a workspace in the environment the click does nothing.
    if (const auto desktop = Platform::Views::environment(*this).get(workspace)) {
        desktop->activateFileViewerSelectingURLs({url_});
    }
}

} // namespace RuvoDesignKit
