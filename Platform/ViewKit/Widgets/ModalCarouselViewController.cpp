#include <Platform/ViewKit/Widgets/ModalCarouselViewController.hpp>

#include <Platform/ViewKit/Widgets/AwesomeButton.hpp>
#include <Platform/ViewKit/Widgets/TextLabel.hpp>
#include <Platform/Views/Widgets/Accessibility.hpp>

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace Platform::ViewKit {

ModalCarouselView::ModalCarouselView()
    : imageView_(new QLabel), titleLabel_(new TextLabel), subtitleLabel_(new TextLabel),
      button_(NiblessView::create<AwesomeButton>().release()) {}

void ModalCarouselView::buildUI() {
    for (QWidget* child : {imageView_, static_cast<QWidget*>(titleLabel_), static_cast<QWidget*>(subtitleLabel_),
                           static_cast<QWidget*>(button_)}) {
        child->setParent(this);
    }
    static_cast<QLabel*>(imageView_)->setAlignment(Qt::AlignCenter);
    titleLabel_->applyStyle(StyleBuilder().text(FontStyle::semibold18()).multiline(TextAlignment::center, 0).build());
    subtitleLabel_->applyStyle(StyleBuilder().text(FontStyle::regular14()).multiline(TextAlignment::center, 0).build());
}

void ModalCarouselView::buildLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    layout->addWidget(imageView_, 1);
    layout->addWidget(titleLabel_);
    layout->addWidget(subtitleLabel_);
    layout->addWidget(button_, 0, Qt::AlignHCenter);
}

void ModalCarouselView::display(const QImage& image, const QString& title, const QString& subtitle,
                                const QString& buttonTitle, const std::optional<QIcon>& buttonImage) {
    static_cast<QLabel*>(imageView_)->setPixmap(QPixmap::fromImage(image));
    titleLabel_->setStringValue(title);
    subtitleLabel_->setStringValue(subtitle);
    button_->setTitle(buttonTitle);
    button_->setImage(buttonImage);
}

ModalCarouselViewController::ModalCarouselViewController(std::vector<Page> pages, QString nextTitle,
                                                         QString actionTitle, std::optional<QIcon> actionImage,
                                                         AccessibilityIdentifiers identifiers)
    : pages_(std::move(pages)), nextTitle_(std::move(nextTitle)), actionTitle_(std::move(actionTitle)),
      actionImage_(std::move(actionImage)), identifiers_(std::move(identifiers)) {}

ModalCarouselViewController::~ModalCarouselViewController() {
    if (view_) {
        view_->button().setAction(nullptr);
    }
}

void ModalCarouselViewController::viewDidLoad() {
    view_ = &rootView();
    rootView().button().setAction([this] { pressButton(); });
    if (!identifiers_.prefix.isEmpty()) {
        Views::setAccessibilityIdentifier(rootView(), identifiers_.prefix);
        Views::setAccessibilityIdentifier(rootView().button(), identifiers_.prefix + "." + identifiers_.actionButton);
    }
    showCurrent();
}

void ModalCarouselViewController::pressButton() {
    if (pages_.empty()) {
        return;
    }
    const int shown = current_;
    if (shown + 1 < static_cast<int>(pages_.size())) {
        ++current_;
        if (isViewLoaded()) {
            showCurrent();
        }
        // Copies: a handler may set new ones, or drop this controller.
        if (const auto next = onNext) {
            next(shown);
        }
    } else if (const auto action = onAction) {
        action(shown);
    }
}

void ModalCarouselViewController::showCurrent() {
    if (pages_.empty()) {
        return;
    }
    const auto& page = pages_[static_cast<std::size_t>(current_)];
    const bool last = current_ + 1 == static_cast<int>(pages_.size());
    rootView().display(page.image, page.title, page.subtitle, last ? actionTitle_ : nextTitle_,
                       last ? actionImage_ : std::nullopt);
}

} // namespace Platform::ViewKit
