#include <SparrowickDemoHost/Desktop/Widgets/DesktopWindow.hpp>

#include <Platform/Views/Widgets/ViewToolkit.hpp>

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace SparrowickDemoHost {

DesktopWindow::DesktopWindow(std::shared_ptr<RuvoModuleInterface::RuvoCoordinatorType> coordinator,
                             std::function<void()> onShown)
    : coordinator_(std::move(coordinator)), onShown_(std::move(onShown)) {
    setWindowTitle(title);
    resize(width, height);

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* sidebar = new QWidget(central);
    sidebar->setObjectName("DemoHost.sidebar");
    sidebar->setFixedWidth(sidebarWidth);
    auto* column = new QVBoxLayout(sidebar);
    column->setContentsMargins(8, 12, 8, 12);
    const auto info = coordinator_->moduleInfo();
    entry_ = new QToolButton(sidebar);
    entry_->setObjectName("DemoHost.sidebar.entry");
    entry_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    entry_->setAutoRaise(true);
    entry_->setCheckable(true);
    entry_->setChecked(true);
    entry_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    entry_->setIconSize(QSize(20, 20));
    entry_->setText(QString::fromStdString(info.title));
    if (info.icon.active) {
        entry_->setIcon(info.icon.active->icon());
    }
    column->addWidget(entry_);
    column->addStretch(1);
    row->addWidget(sidebar);

    if (const auto root = coordinator_->rootViewController()) {
        moduleView_ = root->widget();
    }
    if (moduleView_ != nullptr) {
        // Embedded, the view belongs to the window.
        row->addWidget(moduleView_, 1);
    }
    setCentralWidget(central);
}

DesktopWindow::~DesktopWindow() {
    // The module's view goes while the coordinator it was built with is still there.
    delete moduleView_.data();
}

void DesktopWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (onShown_) {
        const auto shown = std::move(onShown_);
        onShown_ = nullptr;
        shown();
    }
}

} // namespace SparrowickDemoHost
