#include <RuvoModule/ChatScreen/Widgets/RuvoPoweredByHeader.hpp>

#include <RuvoModule/ChatScreen/RuvoHeaderViewModel.hpp>
#include <RuvoModule/ChatScreen/Widgets/RuvoHeaderIconButton.hpp>
#include <RuvoModule/ChatScreen/Widgets/RuvoPoweredByLabel.hpp>
#include <RuvoModule/Resources/RuvoModuleAsset.hpp>
#include <RuvoModule/Resources/RuvoModuleStrings.hpp>
#include <RuvoModule/Resources/Widgets/ModuleImageIcons.hpp>

#include <Platform/Views/Widgets/ObserveChanges.hpp>

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace RuvoModule {

RuvoPoweredByHeader::RuvoPoweredByHeader(std::shared_ptr<RuvoHeaderViewModel> headerViewModel, bool isChatEmpty,
                                         QWidget* parent)
    : QWidget(parent), headerViewModel_(std::move(headerViewModel)), isChatEmpty_(isChatEmpty) {
    setFixedHeight(fixedHeight);
    QFont font;
    font.setPointSizeF(13);
    font.setBold(true);
    setFont(font);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(margin, margin, margin, 0);
    stack->setSpacing(2);

    auto* line = new QWidget(this);
    line->setFixedHeight(16);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new RuvoPoweredByLabel(line), 0, Qt::AlignVCenter);
    row->addStretch(1);
    clearButton_ = new RuvoHeaderIconButton(
        image(RuvoModuleAsset::clearChat), QString::fromStdString(RuvoModuleStrings::Header::clearChat()),
        QStringLiteral("ruvo-header-clear-chat"), false,
        [weak = std::weak_ptr<RuvoHeaderViewModel>(headerViewModel_)] {
            if (const auto model = weak.lock()) {
                model->clearActiveChat();
            }
        },
        this);
    stack->addWidget(line);
    stack->addWidget(new RuvoPoweredBySubtitle(this), 0, Qt::AlignLeft | Qt::AlignTop);
    stack->addStretch(1);

    refresh();
    Platform::Views::observeChanges(
        *this, [model = headerViewModel_.get()] { (void)model->canClearChat().get(); }, [this] { refresh(); });
}

void RuvoPoweredByHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Centred on the 16-point line, so the 32-point button reaches 8 points above and below it.
    clearButton_->move(width() - margin - RuvoHeaderIconButton::side, margin + 8 - RuvoHeaderIconButton::side / 2);
}

void RuvoPoweredByHeader::setChatEmpty(bool isChatEmpty) {
    isChatEmpty_ = isChatEmpty;
    refresh();
}

void RuvoPoweredByHeader::refresh() {
    clearButton_->setEnabled(headerViewModel_->canClearChat().get() && !isChatEmpty_);
    clearButton_->update();
}

} // namespace RuvoModule
