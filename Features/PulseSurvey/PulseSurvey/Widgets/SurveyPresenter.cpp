#include <PulseSurvey/Widgets/SurveyPresenter.hpp>

#include <PulseSurvey/Widgets/SurveyViewController.hpp>
#include <PulseSurvey/Widgets/SurveyWindow.hpp>
#include <PulseSurvey/Widgets/SurveyWindowContentViewController.hpp>

#include <Platform/Views/Widgets/ColorSchemePalette.hpp>

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace PulseSurvey {

HostWindow hostWindow(QWidget* window) {
    return HostWindow(window);
}

QWidget* resolve(const HostWindow& window) {
    auto* widget = static_cast<QWidget*>(window.handle());
    return widget ? widget->window() : nullptr;
}

SurveyPresenter::SurveyPresenter(std::unique_ptr<SurveyViewController> viewController, SurveyPresentationStyle style,
                                 const std::string& windowTitle)
    : style_(style) {
    const bool sheet = style_.isSheet();
    if (sheet) {
        window_ =
            new SurveyWindow(resolve(*style_.sheetParent()), Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        window_->setWindowModality(Qt::WindowModal);
        window_->setPalette(Platform::Views::colorSchemePalette(Platform::Views::ColorScheme::dark));
    } else {
        window_ = new SurveyWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                Qt::WindowCloseButtonHint);
        window_->setWindowTitle(QString::fromStdString(windowTitle));
    }
    content_ = new SurveyWindowContentViewController(std::move(viewController), sheet, window_);
    auto* layout = new QVBoxLayout(window_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content_);
    window_->setFixedSize(content_->sizeHint());
    window_->setOnWillClose([this] { reportClose(); });
    // A sheet's parent, or a host, may delete the window while it is up: that ends the survey too.
    connect(window_, &QObject::destroyed, this, [this] { reportClose(); });
}

SurveyPresenter::~SurveyPresenter() {
    if (window_) {
        window_->disconnect(this);
        window_->setOnWillClose(nullptr);
        delete window_.data();
    }
}

void SurveyPresenter::present() {
    if (const auto* parent = window_->parentWidget()) {
        window_->move(parent->geometry().center() - window_->rect().center());
    } else if (const auto* screen = QGuiApplication::primaryScreen()) {
        window_->move(screen->availableGeometry().center() - window_->rect().center());
    }
    window_->showAndFocus();
}

void SurveyPresenter::dismiss() {
    if (!window_) {
        return;
    }
    window_->close();
    if (style_.isSheet()) {
        // The sheet's end, reported on the main thread once this call is over, unless the presenter is gone.
        QMetaObject::invokeMethod(
            this, [this] { reportClose(); }, Qt::QueuedConnection);
    }
}

void SurveyPresenter::reportClose() {
    if (hasReportedClose_) {
        return;
    }
    hasReportedClose_ = true;
    if (onDidClose_) {
        onDidClose_();
    }
}

} // namespace PulseSurvey
