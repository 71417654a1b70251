#pragma once

#include <Platform/ViewKit/Widgets/NiblessView.hpp>
#include <Platform/ViewKit/Widgets/NiblessViewController.hpp>

#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Platform::ViewKit {

class AwesomeButton;
class TextLabel;

/// The root view of a carousel: the page's picture, title and subtitle, with the next or action button below.
class ModalCarouselView : public NiblessView {
    Q_OBJECT
public:
    ModalCarouselView();

    [[nodiscard]] AwesomeButton& button() { return *button_; }
    void display(const QImage& image, const QString& title, const QString& subtitle, const QString& buttonTitle,
                 const std::optional<QIcon>& buttonImage);

protected:
    void buildUI() override;
    void buildLayout() override;

private:
    QWidget* imageView_;
    TextLabel* titleLabel_;
    TextLabel* subtitleLabel_;
    AwesomeButton* button_;
};

/// A modal carousel of pages; its button moves to the next page, and on the last page is the action.
class ModalCarouselViewController : public NiblessViewController<ModalCarouselView> {
public:
    struct Page {
        std::string identifier;
        QImage image;
        QString title;
        QString subtitle;
    };

    /// The carousel's accessibility identifiers: the button's is "<prefix>.<actionButton>", the view's the prefix.
    struct AccessibilityIdentifiers {
        QString prefix;
        QString actionButton;
    };

    /// `nextTitle`: the button's title on every page but the last; `actionTitle` and `actionImage`: on the last.
    ModalCarouselViewController(std::vector<Page> pages, QString nextTitle, QString actionTitle,
                                std::optional<QIcon> actionImage = std::nullopt,
                                AccessibilityIdentifiers identifiers = {});
    /// A view that outlives the controller (taken by a modal's cover) keeps a button that does nothing.
    ~ModalCarouselViewController() override;
    ModalCarouselViewController(const ModalCarouselViewController&) = delete;
    ModalCarouselViewController& operator=(const ModalCarouselViewController&) = delete;

    /// Gets the shown page's index each time the user moves on.
    std::function<void(int)> onNext;
    /// Gets the shown page's index when the user presses the action.
    std::function<void(int)> onAction;

    [[nodiscard]] const std::vector<Page>& pages() const { return pages_; }
    [[nodiscard]] int currentIndex() const { return current_; }
    /// What the button does on the shown page.
    void pressButton();

protected:
    void viewDidLoad() override;

private:
    void showCurrent();

    std::vector<Page> pages_;
    QString nextTitle_;
    QString actionTitle_;
    std::optional<QIcon> actionImage_;
    AccessibilityIdentifiers identifiers_;
    int current_ = 0;
    QPointer<ModalCarouselView> view_;
};

} // namespace Platform::ViewKit
