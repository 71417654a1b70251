#include <RuvoScreenshots/Widgets/ToolkitSample.hpp>

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace RuvoScreenshots {

Platform::Views::ScreenshotEntry toolkitSample() {
    return {"toolkit-sample", QSize(360, 200), [] {
                auto root = std::make_unique<QWidget>();
                auto* layout = new QVBoxLayout(root.get());
                auto* heading = new QLabel("Sparrowick toolkit sample");
                QFont headingFont(QStringLiteral("DejaVu Sans"), 14);
                headingFont.setBold(true);
                heading->setFont(headingFont);
                auto* body = new QLabel("DejaVu Sans: the quick brown fox jumps over the lazy dog.");
                body->setWordWrap(true);
                auto* code = new QLabel("DejaVu Sans Mono: let total = 42; // 0O1lI");
                code->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
                auto* enabled = new QPushButton("Enabled button");
                auto* disabled = new QPushButton("Disabled button");
                disabled->setEnabled(false);
                for (QWidget* widget :
                     {static_cast<QWidget*>(heading), static_cast<QWidget*>(body), static_cast<QWidget*>(code),
                      static_cast<QWidget*>(enabled), static_cast<QWidget*>(disabled)}) {
                    layout->addWidget(widget);
                }
                layout->addStretch();
                return root;
            }};
}

} // namespace RuvoScreenshots
