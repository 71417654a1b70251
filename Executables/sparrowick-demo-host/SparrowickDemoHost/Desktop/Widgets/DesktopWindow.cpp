#include <SparrowickDemoHost/Desktop/Widgets/DesktopWindow.hpp>

#include <RuvoDesignKit/Tokens/UIConstants.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/ViewToolkit.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace SparrowickDemoHost {

namespace {

/// The assistant's screens are drawn for a dark host window, whatever the desktop's colour scheme: the window
/// keeps a dark backdrop and a dark palette, the sidebar a shade lighter.
class Backdrop final : public QWidget {
public:
    explicit Backdrop(QWidget* parent) : QWidget(parent) {
        QPalette colours = palette();
        colours.setColor(QPalette::Window, content);
        colours.setColor(QPalette::WindowText, Qt::white);
        colours.setColor(QPalette::Text, Qt::white);
        colours.setColor(QPalette::Button, QColor(52, 48, 62));
        colours.setColor(QPalette::ButtonText, Qt::white);
        setPalette(colours);
        // What is drawn on the backdrop takes its scheme: a control of the light scheme would be dark on it.
        Platform::Views::setEnvironmentValue(*this, Platform::Views::BuiltInEnvironment::colorScheme,
                                             Platform::Views::ColorScheme::dark);
    }

    /// The classic window's least size, or what the sidebar beside the module view's least size needs when that is
    /// more: the window stands in for the host's, whose least size leaves the transcript room for a card whole.
    [[nodiscard]] QSize minimumSizeHint() const override { return QWidget::minimumSizeHint().expandedTo(leastSize); }

    static constexpr QSize leastSize{int(RuvoDesignKit::UIConstants::classicWindowMinWidth),
                                     int(RuvoDesignKit::UIConstants::classicWindowMinHeight)};

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), content);
        painter.fillRect(QRect(0, 0, DesktopWindow::sidebarWidth, height()), sidebar);
    }

private:
    static constexpr QColor content{22, 20, 28};
    static constexpr QColor sidebar{34, 31, 42};
};

} // namespace

DesktopWindow::DesktopWindow(std::shared_ptr<RuvoModuleInterface::RuvoCoordinatorType> coordinator,
                             std::function<void()> onShown)
    : coordinator_(std::move(coordinator)), onShown_(std::move(onShown)) {
    setWindowTitle(title);
    resize(width, height);

    auto* central = new Backdrop(this);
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

void DesktopWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    const QSize given = event->size();
    if (given.expandedTo(minimumSize()) == given) {
        undone_ = QSize();
        return;
    }
    // A window manager that keeps the window this small (a tiling one) answers the request with the same size:
    // asking once per size never starts a tug of war with it.
    if (given == undone_) {
        return;
    }
    undone_ = given;
    QMetaObject::invokeMethod(
        this, [this] { resize(size().expandedTo(minimumSize())); }, Qt::QueuedConnection);
}

void DesktopWindow::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) {
        QApplication::exit(0);
    }
}

} // namespace SparrowickDemoHost
