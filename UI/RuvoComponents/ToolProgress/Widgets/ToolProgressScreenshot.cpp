#include <RuvoComponents/ToolProgress/Widgets/ToolProgressScreenshot.hpp>

#include <RuvoComponents/ToolProgress/ToolCallProgressViewModel.hpp>
#include <RuvoComponents/ToolProgress/Widgets/ToolCallProgressView.hpp>

#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <Platform/Concurrency/ContinuousClock.hpp>

#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>

namespace RuvoComponents {

namespace {

using Status = ToolCallProgressItem::Status;

ToolCallProgressItem item(std::string id, std::string title, std::optional<std::string> verb, Status status,
                          std::optional<std::string> failure = std::nullopt) {
    return ToolCallProgressItem(ToolCallProgressItem::ID(std::move(id)), std::move(title), std::move(verb), status,
                                std::move(failure));
}

std::shared_ptr<ToolCallProgressViewModel> group(std::vector<ToolCallProgressItem> items, bool finished) {
    return ToolCallProgressViewModel::make(
        ChatUIMessage::toolProgressMessage(TurnID(UUID()), ToolCallProgressContents(std::move(items), finished, false)),
        Platform::Concurrency::ContinuousClock::shared());
}

QWidget* column(RuvoDesignKit::WindowForm form) {
    auto* host = new QWidget;
    RuvoDesignKit::setWindowForm(*host, form);
    auto* layout = new QVBoxLayout(host);
    layout->setSpacing(16);
    if (form.isClassic()) {
        host->setAutoFillBackground(true);
        QPalette backdrop = host->palette();
        backdrop.setColor(QPalette::Window, QColor(0x1c, 0x1c, 0x1e));
        host->setPalette(backdrop);
    }
    auto running = group({item("1", "Downloads", "Scanned", Status::success),
                          item("2", "Library/Caches", "Measuring", Status::inProgress)},
                         false);
    auto expanded = group({item("1", "Downloads", "Scanned", Status::success),
                           item("2", "Mail attachments", "Read", Status::failed, "Ruvo has no access to this folder."),
                           item("3", "Old logs", "Sorted", Status::cancelled)},
                          true);
    expanded->setIsExpanded(true);
    expanded->toggleFailure(ToolCallRow::ID("2"));
    auto finished = group(
        {item("1", "Downloads", "Scanned", Status::success), item("2", "Desktop", "Scanned", Status::success)}, true);
    for (const auto& model : {running, expanded, finished}) {
        layout->addWidget(new ToolCallProgressView(model));
    }
    layout->addStretch();
    return host;
}

} // namespace

Platform::Views::ScreenshotEntry toolProgressScreenshot() {
    return {"tool-progress", QSize(960, 520), [] {
                auto page = std::make_unique<QWidget>();
                page->setAutoFillBackground(true);
                auto* row = new QHBoxLayout(page.get());
                row->setContentsMargins(0, 0, 0, 0);
                row->setSpacing(0);
                row->addWidget(column(RuvoDesignKit::WindowForm::companion()), 1);
                row->addWidget(column(RuvoDesignKit::WindowForm::classic(false)), 1);
                return page;
            }};
}

} // namespace RuvoComponents
