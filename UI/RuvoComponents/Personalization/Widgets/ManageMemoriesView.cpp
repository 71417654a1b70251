#include <RuvoComponents/Personalization/Widgets/ManageMemoriesView.hpp>

#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>

#include <RuvoDesignKit/Materials/Widgets/ViewHelperWidgets.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <Platform/Views/Widgets/ObserveChanges.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace RuvoComponents {

namespace {

namespace AppColor = RuvoDesignKit::AppColor;
using RuvoDesignKit::Typography;

QLabel* label(const std::string& text, const Platform::RichText::Font& font, const Platform::RichText::Color& color) {
    auto* result = new QLabel(QString::fromStdString(text));
    result->setTextFormat(Qt::PlainText);
    result->setFont(RuvoDesignKit::toQFont(font));
    result->setWordWrap(true);
    RuvoDesignKit::foregroundStyle(*result, color);
    return result;
}

QPushButton* flatButton(const std::string& title) {
    auto* button = new QPushButton(QString::fromStdString(title));
    button->setFlat(true);
    button->setFont(RuvoDesignKit::toQFont(Typography::body4()));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

bool askWithMessageBox(QWidget& parent, const std::string& title, const std::string& subtitle,
                       const std::string& confirm, const std::string& cancel) {
    // On the heap: the panel may go while the question runs, and takes its children with it. Nothing was confirmed
    // then.
    const QPointer<QMessageBox> box = new QMessageBox(&parent);
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->setIcon(QMessageBox::Warning);
    box->setText(QString::fromStdString(title));
    box->setInformativeText(QString::fromStdString(subtitle));
    QPushButton* yes = box->addButton(QString::fromStdString(confirm), QMessageBox::DestructiveRole);
    box->addButton(QString::fromStdString(cancel), QMessageBox::RejectRole);
    box->exec();
    if (!box) {
        return false;
    }
    const bool confirmed = box->clickedButton() == yes;
    delete box.data();
    return confirmed;
}

} // namespace

ManageMemoriesView::ManageMemoriesView(std::shared_ptr<ManageMemoriesViewModel> viewModel, std::function<void()> onBack,
                                       Confirm confirm, QWidget* parent)
    : QWidget(parent), viewModel_(std::move(viewModel)),
      confirm_(confirm ? std::move(confirm) : Confirm(askWithMessageBox)) {
    namespace Strings = RuvoComponentsStrings::Personalization::ManageMemories;
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(10, 6, 10, 6);
    back_ = flatButton("\u2039 " + Strings::back());
    connect(back_, &QPushButton::clicked, this, [onBack = std::move(onBack)] {
        if (onBack) {
            onBack();
        }
    });
    header->addWidget(back_);
    header->addStretch(1);
    stack->addLayout(header);
    auto* title = label(viewModel_->title, Typography::body1(), AppColor::Text::primary());
    title->setContentsMargins(10, 0, 10, 0);
    stack->addWidget(title);

    progress_ = label("\u2026", Typography::caption(), AppColor::Text::secondary());
    progress_->setContentsMargins(10, 0, 10, 0);
    stack->addWidget(progress_);

    list_ = new QWidget(this);
    rows_ = new QVBoxLayout(list_);
    rows_->setContentsMargins(10, 0, 10, 0);
    rows_->setSpacing(6);
    stack->addWidget(list_);

    empty_ = new QWidget(this);
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->setContentsMargins(10, 20, 10, 20);
    emptyColumn->setSpacing(4);
    for (auto* line : {label(viewModel_->emptyStateTitle, Typography::body4(), AppColor::Text::primary()),
                       label(viewModel_->emptyStateSubtitle, Typography::caption(), AppColor::Text::secondary())}) {
        line->setAlignment(Qt::AlignCenter);
        emptyColumn->addWidget(line);
    }
    stack->addWidget(empty_);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(10, 6, 10, 6);
    deleteAll_ = flatButton(viewModel_->deleteAllActionTitle);
    RuvoDesignKit::foregroundStyle(*deleteAll_, AppColor::Text::secondary());
    connect(deleteAll_, &QPushButton::clicked, this, [this] {
        // Copies: the panel may go while the question runs; a confirmed deletion still happens.
        const auto model = viewModel_;
        const auto confirm = confirm_;
        if (confirm(*this, model->deleteAllConfirmationTitle, model->deleteAllConfirmationSubtitle,
                    model->deleteAllConfirmationConfirmActionTitle, model->deleteAllConfirmationCancelActionTitle)) {
            model->deleteAll();
        }
    });
    footer->addWidget(deleteAll_);
    footer->addStretch(1);
    stack->addLayout(footer);
    stack->addStretch(1);

    const std::weak_ptr<ManageMemoriesViewModel> weak = viewModel_;
    Platform::Views::observeChanges(
        *this,
        [weak] {
            if (const auto model = weak.lock()) {
                (void)model->state();
                (void)model->isDeletionInProgress();
            }
        },
        [this] { rebuild(); });
    rebuild();
}

std::vector<QPushButton*> ManageMemoriesView::deleteButtons() const {
    std::vector<QPushButton*> buttons;
    for (int i = 0; i < rows_->count(); ++i) {
        if (QWidget* row = rows_->itemAt(i)->widget()) {
            if (auto* button = row->findChild<QPushButton*>()) {
                buttons.push_back(button);
            }
        }
    }
    return buttons;
}

void ManageMemoriesView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    viewModel_->loadMemoriesIfNeeded();
}

void ManageMemoriesView::rebuild() {
    using Case = ManageMemoriesViewModel::State::Case;
    const auto state = viewModel_->state();
    const bool busy = state.kind() == Case::loading || viewModel_->isDeletionInProgress();
    progress_->setVisible(busy);
    while (QLayoutItem* item = rows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto& memory : state.memories()) {
        auto* row = new QWidget(list_);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        line->addWidget(label(memory.summary(), Typography::body4(), AppColor::Text::primary()), 1);
        if (viewModel_->showsDeleteAction()) {
            auto* remove = flatButton("\u2715");
            remove->setToolTip(QString::fromStdString(viewModel_->deleteConfirmationConfirmActionTitle));
            remove->setEnabled(!viewModel_->isDeletionInProgress());
            RuvoDesignKit::foregroundStyle(*remove, AppColor::Text::tertiary());
            connect(remove, &QPushButton::clicked, this, [this, memory] {
                // Copies: the panel may go while the question runs; a confirmed deletion still happens.
                const auto model = viewModel_;
                const auto confirm = confirm_;
                if (confirm(*this, model->deleteConfirmationTitle, model->deleteConfirmationSubtitle,
                            model->deleteConfirmationConfirmActionTitle, model->deleteConfirmationCancelActionTitle)) {
                    model->deleteMemory(memory);
                }
            });
            line->addWidget(remove, 0, Qt::AlignTop);
        }
        rows_->addWidget(row);
    }
    empty_->setVisible(state.kind() == Case::loaded && state.memories().empty());
    deleteAll_->setVisible(viewModel_->showsDeleteAllAction());
    deleteAll_->setEnabled(!viewModel_->isDeletionInProgress());
}

} // namespace RuvoComponents
