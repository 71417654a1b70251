#include <RuvoComponents/Transcript/Widgets/InstallAppCardScreenshot.hpp>

#include <RuvoComponents/Transcript/RuvoInstallAppCardViewModel.hpp>
#include <RuvoComponents/Transcript/Widgets/RuvoInstallAppCardView.hpp>

#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace RuvoComponents {

namespace {

QWidget* column(RuvoDesignKit::WindowForm form, bool installing) {
    auto* host = new QWidget;
    RuvoDesignKit::setWindowForm(*host, form);
    auto model =
        RuvoInstallAppCardViewModel::make(ChatUIMessage::ruvoInstallAppCardMessage(TurnID(UUID()), std::nullopt));
    model->setIsInstalling(installing);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(new RuvoInstallAppCardView(model), 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch();
    return host;
}

} // namespace

Platform::Views::ScreenshotEntry installAppCardScreenshot() {
    return {"install-app-card", QSize(1000, 440), [] {
                auto page = std::make_unique<QWidget>();
                // Made for the dark assistant window whatever the appearance.
                page->setAutoFillBackground(true);
                QPalette backdrop = page->palette();
                backdrop.setColor(QPalette::Window, QColor(0x1c, 0x1c, 0x1e));
                page->setPalette(backdrop);
                auto* row = new QHBoxLayout(page.get());
                row->setContentsMargins(0, 0, 0, 0);
                row->addWidget(column(RuvoDesignKit::WindowForm::companion(), false));
                row->addWidget(column(RuvoDesignKit::WindowForm::classic(false), true));
                row->addStretch();
                return page;
            }};
}

} // namespace RuvoComponents
