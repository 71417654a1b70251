#include <RuvoDesignKit/Files/Widgets/FileListView.hpp>

#include <RuvoDesignKit/Attachments/Widgets/FileAttachmentView.hpp>
#include <RuvoDesignKit/Files/FilePreviewPresenting.hpp>
#include <RuvoDesignKit/Files/Widgets/FilePreviewWindow.hpp>

#include <QApplication>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QPointer>
#include <QVBoxLayout>

namespace RuvoDesignKit {
namespace {

/// A plain button whose whole rectangle, gaps included, takes the click; no face and no focus ring.
class RowButton final : public QAbstractButton {
public:
    RowButton(FileAttachmentView* tile, QWidget* parent) : QAbstractButton(parent), tile_(tile) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(tile_);
        setFocusPolicy(Qt::StrongFocus);
    }
    [[nodiscard]] FileAttachmentView* tile() const { return tile_; }
    [[nodiscard]] QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {}
    /// The tile's own buttons stand back: the row is the one target.
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }

private:
    FileAttachmentView* tile_;
};

} // namespace

FileListView::FileListView(std::vector<Platform::Foundation::URL> urls,
                           std::optional<Platform::Foundation::URL> previewedURL,
                           std::shared_ptr<FilePreviewPresenting> presenter, QWidget* parent)
    : QWidget(parent), model_(std::make_unique<FileListModel>(std::move(urls), std::move(previewedURL))),
      presenter_(presenter ? std::move(presenter) : std::make_shared<FilePreviewWindow>()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (const auto& url : model_->urls()) {
        auto* tile = new FileAttachmentView(url, false, {60, 60});
        // Clicks on the tile's own parts go to the row.
        for (auto* part : tile->findChildren<QWidget*>()) {
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        auto* row = new RowButton(tile, this);
        connect(row, &QAbstractButton::clicked, this, [this, url] { model_->rowClicked(url); });
        layout->addWidget(row, 0, Qt::AlignLeft);
        rows_.push_back(row);
    }
    layout->addStretch();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
    observePreview();
    applyPreview();
}

FileListView::~FileListView() {
    if (presented_) {
        presenter_->dismiss();
    }
}

FileAttachmentView* FileListView::tile(std::size_t row) const {
    return static_cast<RowButton*>(rows_.at(row))->tile();
}

void FileListView::focusMoved(QWidget* now) {
    const bool inside = now != nullptr && (now == this || isAncestorOf(now));
    model_->setFocused(inside);
}

void FileListView::observePreview() {
    Platform::Concurrency::withObservationTracking([this] { (void)model_->previewedURL.get(); },
                                                   [this] {
                                                       QMetaObject::invokeMethod(
                                                           this,
                                                           [this] {
                                                               observePreview();
                                                               applyPreview();
                                                           },
                                                           Qt::QueuedConnection);
                                                   });
}

void FileListView::applyPreview() {
    const auto previewed = model_->previewedURL.get();
    if (previewed == presented_) {
        return;
    }
    presented_ = previewed;
    if (!previewed) {
        presenter_->dismiss();
        return;
    }
    presenter_->present(*previewed, model_->urls(), [this, alive = QPointer<FileListView>(this)](auto url) {
        if (alive) {
            presented_ = url;
            model_->previewChanged(std::move(url));
        }
    });
}

} // namespace RuvoDesignKit
