#pragma once

#include <Platform/ViewKit/Widgets/NiblessView.hpp>
#include <Platform/ViewKit/Widgets/NiblessViewController.hpp>

#include <QImage>
#include <QString>

#include <functional>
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
    void display(const QImage& image, const QString& title, const QString& subtitle, const QString& buttonTitle);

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

    /// `nextTitle`: the button's title on every page but the last; `actionTitle`: on the last.
    ModalCarouselViewController(std::vector<Page> pages, QString nextTitle, QString actionTitle);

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
    int current_ = 0;
};

} // namespace Platform::ViewKit
