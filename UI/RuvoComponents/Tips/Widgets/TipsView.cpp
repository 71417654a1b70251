#include <RuvoComponents/Tips/Widgets/TipsView.hpp>

#include <RuvoComponents/Tips/Widgets/TipView.hpp>
#include <RuvoComponents/Tips/Widgets/TipsReloadButton.hpp>

#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <QCoreApplication>
#include <QEvent>
#include <QUuid>

#include <optional>
#include <utility>

namespace RuvoComponents {

TipsView::TipsView(std::vector<Item> items, bool isFetching, std::function<void(const Item&)> select,
                   std::function<void()> reload, std::function<void(const TipsPresentationResult&)> presentationHandler,
                   QWidget* parent)
    : QWidget(parent), items_(std::move(items)), isFetching_(isFetching), select_(std::move(select)),
      presentationHandler_(std::move(presentationHandler)),
      reloadButton_(new TipsReloadButton(isFetching, std::move(reload), this)) {
    applyForm();
    rebuild();
}

void TipsView::setItems(std::vector<Item> items, bool isFetching) {
    items_ = std::move(items);
    isFetching_ = isFetching;
    reloadButton_->setAnimating(isFetching);
    rebuild();
}

QSize TipsView::sizeHint() const {
    return QSize(static_cast<int>(TipsLayout::companionWidth), static_cast<int>(TipsLayout::height()));
}

bool TipsView::event(QEvent* event) {
    // The form comes from the environment, which a parent may set after the row was made.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        applyForm();
    }
    return QWidget::event(event);
}

void TipsView::applyForm() {
    const auto height = static_cast<int>(TipsLayout::height());
    if (RuvoDesignKit::windowForm(*this).isCompanion()) {
        setFixedSize(static_cast<int>(TipsLayout::companionWidth), height);
    } else {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        setFixedHeight(height);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

void TipsView::rebuild() {
    reloadButton_->setEnabled(!isFetching_);
    for (auto* chip : chips_) {
        chip->hide();
        chip->deleteLater();
    }
    chips_.clear();
    showsPlaceholders_ = isFetching_ || items_.empty();
    if (showsPlaceholders_) {
        for (const auto& text : placeholderTips) {
            const auto blanks = QString::fromStdString(TipsLayout::placeholderLabel(text));
            const auto identifier = "placeholder-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
            chips_.push_back(new TipView({}, TipView::textLabel(blanks), identifier, false, this));
        }
    } else {
        for (const auto& item : items_) {
            auto action = [this, item] {
                // A copy: the host may drop the row from inside its choice.
                if (const auto select = select_) {
                    select(item);
                }
            };
            chips_.push_back(new TipView(std::move(action), TipView::textLabel(QString::fromStdString(item.text)),
                                         "tip-" + item.id, false, this));
        }
    }
    place();
    for (auto* chip : chips_) {
        chip->show();
    }
}

void TipsView::resizeEvent(QResizeEvent*) {
    place();
}

void TipsView::place() {
    std::vector<TipsLayout::Chip> measured;
    measured.reserve(chips_.size() + 1);
    measured.push_back({static_cast<double>(reloadButton_->sizeHint().width()), std::nullopt});
    for (std::size_t index = 0; index < chips_.size(); ++index) {
        std::optional<std::string> tipId;
        if (!showsPlaceholders_) {
            tipId = items_[index].id;
        }
        measured.push_back({static_cast<double>(chips_[index]->sizeHint().width()), std::move(tipId)});
    }
    auto placement = TipsLayout::place(0, width(), measured);
    for (std::size_t index = 0; index < measured.size(); ++index) {
        QWidget* view = index == 0 ? static_cast<QWidget*>(reloadButton_) : chips_[index - 1];
        if (const auto x = placement.x[index]) {
            view->setGeometry(QRect(static_cast<int>(*x), 0, static_cast<int>(measured[index].width),
                                    static_cast<int>(TipButtonStyle::height)));
        } else {
            view->setGeometry(
                QRect(static_cast<int>(TipsLayout::hiddenX), static_cast<int>(TipsLayout::hiddenY), 0, 0));
        }
    }
    // Reported after the pass, from the main run loop, with copies that outlive the row.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [handler = presentationHandler_, result = std::move(placement.result)] {
            if (handler) {
                handler(result);
            }
        },
        Qt::QueuedConnection);
}

} // namespace RuvoComponents
