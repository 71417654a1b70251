#include <RuvoComponents/Transcript/Widgets/TypingIndicatorScreenshot.hpp>

#include <RuvoComponents/Transcript/Widgets/TypingIndicatorView.hpp>

#include <RuvoDesignKit/Tokens/ReduceMotion.hpp>
#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace RuvoComponents {

namespace {

QWidget* column(RuvoDesignKit::WindowForm form) {
    auto* host = new QWidget;
    RuvoDesignKit::setWindowForm(*host, form);
    host->setAutoFillBackground(true);
    QPalette backdrop = host->palette();
    backdrop.setColor(QPalette::Window, form.isClassic() ? QColor(0x1c, 0x1c, 0x1e) : QColor(0x3a, 0x3a, 0x3c));
    host->setPalette(backdrop);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->addWidget(new TypingIndicatorView, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch();
    return host;
}

} // namespace

Platform::Views::ScreenshotEntry typingIndicatorScreenshot() {
    return {"typing-indicator", QSize(320, 120), [] {
                auto page = std::make_unique<QWidget>();
                // Still dots, so the picture does not depend on when it is taken.
                Platform::Views::setEnvironmentValue(*page, RuvoDesignKit::AccessibilityReduceMotionKey::key,
                                                     std::optional(true));
                auto* row = new QHBoxLayout(page.get());
                row->setContentsMargins(0, 0, 0, 0);
                row->setSpacing(0);
                row->addWidget(column(RuvoDesignKit::WindowForm::companion()), 1);
                row->addWidget(column(RuvoDesignKit::WindowForm::classic(false)), 1);
                return page;
            }};
}

} // namespace RuvoComponents
