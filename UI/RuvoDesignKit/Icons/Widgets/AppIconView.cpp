/*
 * Shows application icons that may arrive after the view does. Each view takes what the shared
 * cache holds when it is built, then asks for a missing icon when shown. Answers come back through
 * lookUpFor, which drops them if the view has died, and are stored before refresh picks the image
 * to display. Two kinds of view share these helpers: one falls back to an image from the caller,
 * the other to a second application's icon.
 */
#include <RuvoDesignKit/Icons/Widgets/AppIconView.hpp>

#include <RuvoDesignKit/Icons/AppIconModel.hpp>
#include <RuvoDesignKit/Icons/Widgets/LinuxApplicationIconLookup.hpp>
#include <RuvoDesignKit/Windows/Widgets/NSImageViewRepresentable.hpp>

#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QHBoxLayout>
#include <QPixmap>
#include <QPointer>

namespace RuvoDesignKit {
namespace {

using AppIconModel = AppIconModelOf<QImage>;

AppIconModel model(const QWidget& widget) {
    // A new model for each lookup is enough: the running task holds the port itself, and found
    // icons go to the shared cache. The port is whichever the environment gives at that moment.
    return AppIconModel(Platform::Views::environment(widget).get(applicationIconLookup));
}

std::optional<QPixmap> pixmap(const std::optional<QImage>& image) {
    // Icons travel and are cached as QImage, which worker threads may use; QPixmap belongs to the
    // GUI thread, so conversion waits until display.
    return image ? std::optional<QPixmap>(QPixmap::fromImage(*image)) : std::nullopt;
}

/// Looks `bundleIdentifier` up for `view` and hands the answer to `store` while the view lives.
template <typename View, typename Store> void lookUpFor(View& view, const std::string& bundleIdentifier, Store store) {
    // A cached icon makes `store` run before this call returns; otherwise it runs later on the
    // main thread. An empty answer is passed on too.
    model(view).lookup(bundleIdentifier, [view = QPointer<View>(&view), store](std::optional<QImage> found) {
        if (view) {
            store(*view, std::move(found));
        }
    });
}

NSImageViewRepresentable* placeImageView(QWidget& parent, std::optional<Platform::Views::Size> size,
                                         bool allowUserInteraction) {
    auto* layout = new QHBoxLayout(&parent);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new NSImageViewRepresentable(std::nullopt, size, allowUserInteraction, &parent);
    layout->addWidget(view);
    // With a size given, the parent is fixed to the image view's hint. Without one, the
    // surrounding layout decides.
    if (size) {
        parent.setFixedSize(view->sizeHint());
    }
    return view;
}

} // namespace

AppIconView::AppIconView(std::string bundleIdentifier, std::optional<QImage> fallbackImage,
                         std::optional<Platform::Views::Size> size, bool allowUserInteraction, QWidget* parent)
    : QWidget(parent), bundleIdentifier_(std::move(bundleIdentifier)), fallbackImage_(std::move(fallbackImage)),
      image_(AppIconCacheOf<QImage>::shared().image(bundleIdentifier_)),
      imageView_(placeImageView(*this, size, allowUserInteraction)) {
    refresh();
}

void AppIconView::setBundleIdentifier(std::string bundleIdentifier) {
    if (bundleIdentifier == bundleIdentifier_) {
        return;
    }
    bundleIdentifier_ = std::move(bundleIdentifier);
    // A hidden view leaves the lookup to its next showEvent.
    if (isVisible()) {
        lookUp();
    }
}

void AppIconView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    lookUp();
}

void AppIconView::lookUp() {
    // An icon already held needs no query. An empty answer leaves image_ empty, so the next show
    // asks again.
    if (image_) {
        return;
    }
    // The callback captures nothing and works on the view it is handed, which lookUpFor has just
    // checked to be alive.
    lookUpFor(*this, bundleIdentifier_, [](AppIconView& view, std::optional<QImage> found) {
        view.image_ = std::move(found);
        view.refresh();
    });
}

void AppIconView::refresh() {
    imageView_->setImage(pixmap(image_ ? image_ : fallbackImage_));
}

QuorviVendorAppIconView::QuorviVendorAppIconView(std::string bundleIdentifier,
                                                 std::optional<Platform::Views::Size> size, QWidget* parent)
    : QWidget(parent), bundleIdentifier_(std::move(bundleIdentifier)),
      image_(AppIconCacheOf<QImage>::shared().image(bundleIdentifier_)),
      quorviImage_(AppIconCacheOf<QImage>::shared().image(quorviBundleId)),
      imageView_(placeImageView(*this, size, false)) {
    refresh();
}

void QuorviVendorAppIconView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The two lookups are independent and may end in either order. If the fallback icon comes
    // first, it shows until the application's own replaces it; if it comes second, refresh still
    // prefers image_.
    if (!image_) {
        lookUpFor(*this, bundleIdentifier_, [](QuorviVendorAppIconView& view, std::optional<QImage> found) {
            view.image_ = std::move(found);
            view.refresh();
        });
    }
    if (!quorviImage_) {
        lookUpFor(*this, quorviBundleId, [](QuorviVendorAppIconView& view, std::optional<QImage> found) {
            view.quorviImage_ = std::move(found);
            view.refresh();
        });
    }
}

void QuorviVendorAppIconView::refresh() {
    // With neither icon found, the image view is given no image.
    imageView_->setImage(pixmap(image_ ? image_ : quorviImage_));
}

} // namespace RuvoDesignKit
