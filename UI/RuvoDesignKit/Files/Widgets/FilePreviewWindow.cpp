#include <RuvoDesignKit/Files/Widgets/FilePreviewWindow.hpp>

#include <RuvoDesignKit/Attachments/Widgets/AttachmentImageGenerator.hpp>
#include <RuvoDesignKit/Attachments/Widgets/AttachmentThumbnailLoader.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace RuvoDesignKit {

FilePreviewWindow::FilePreviewWindow(const AttachmentImageGenerator* generator)
    : QWidget(nullptr, Qt::Window), generator_(generator ? *generator : AttachmentImageGenerator::shared()),
      picture_(new QLabel(this)), name_(new QLabel(this)), previous_(new QPushButton(QStringLiteral("‹"), this)),
      next_(new QPushButton(QStringLiteral("›"), this)) {
    const int side = static_cast<int>(thumbnailSide);
    picture_->setFixedSize(side, side);
    picture_->setAlignment(Qt::AlignCenter);
    name_->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture_, 0, Qt::AlignCenter);
    auto* controls = new QHBoxLayout;
    controls->addWidget(previous_);
    controls->addWidget(name_, 1);
    controls->addWidget(next_);
    layout->addLayout(controls);
    connect(previous_, &QPushButton::clicked, this, [this] { step(-1); });
    connect(next_, &QPushButton::clicked, this, [this] { step(1); });
}

FilePreviewWindow::~FilePreviewWindow() = default;

std::optional<Platform::Foundation::URL> FilePreviewWindow::currentURL() const {
    if (!isVisible() || urls_.empty()) {
        return std::nullopt;
    }
    return urls_[index_];
}

void FilePreviewWindow::present(const Platform::Foundation::URL& url,
                                const std::vector<Platform::Foundation::URL>& urls, Changed changed) {
    urls_ = urls;
    const auto found = std::find(urls_.begin(), urls_.end(), url);
    if (found == urls_.end()) {
        urls_.insert(urls_.begin(), url);
        index_ = 0;
    } else {
        index_ = static_cast<std::size_t>(found - urls_.begin());
    }
    changed_ = std::move(changed);
    showCurrent();
    show();
    raise();
}

void FilePreviewWindow::dismiss() {
    dismissing_ = true;
    close();
    dismissing_ = false;
}

void FilePreviewWindow::step(int offset) {
    if (urls_.empty()) {
        return;
    }
    const auto last = static_cast<long>(urls_.size()) - 1;
    const auto next = static_cast<std::size_t>(std::clamp(static_cast<long>(index_) + offset, 0L, last));
    if (next == index_) {
        return;
    }
    index_ = next;
    showCurrent();
    if (changed_) {
        changed_(urls_[index_]);
    }
}

void FilePreviewWindow::showCurrent() {
    const auto& url = urls_[index_];
    name_->setText(QString::fromStdString(url.lastPathComponent()));
    setWindowTitle(name_->text());
    previous_->setEnabled(index_ > 0);
    next_->setEnabled(index_ + 1 < urls_.size());
    picture_->clear();
    // The large thumbnail goes through the same generator as the chips, with the window's own size.
    loader_ = std::make_unique<AttachmentThumbnailLoader>(
        *this, url, generator_,
        [this](std::optional<AttachmentImageOutput> output) {
            if (output) {
                const QPixmap picture = QPixmap::fromImage(output->image);
                picture_->setPixmap(picture.scaled(picture_->size() * picture.devicePixelRatio(), Qt::KeepAspectRatio,
                                                   Qt::SmoothTransformation));
            }
        },
        Platform::Views::Size{thumbnailSide, thumbnailSide});
    loader_->start(Platform::Views::environment(*this).get(Platform::Views::BuiltInEnvironment::displayScale));
}

void FilePreviewWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Left:
        step(-1);
        return;
    case Qt::Key_Right:
        step(1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void FilePreviewWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (loader_) {
        loader_->cancel();
    }
    if (!dismissing_ && changed_) {
        changed_(std::nullopt);
    }
}

} // namespace RuvoDesignKit
