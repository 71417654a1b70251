#pragma once

#include <Platform/ViewKit/Alert.hpp>

#include <QPointer>
#include <QWidget>

#include <functional>

class QDialog;

namespace Platform::ViewKit {

/// Shows an alert as a dialog over a window and waits for a button. The confirm button is the default one; the
/// buttons stand from right to left in the order they were added.
class ModalSheetPresenter final : public ModalSheetPresenterType {
public:
    /// `window`: the window the alert belongs to, or none for a free-standing alert.
    explicit ModalSheetPresenter(QWidget* window = nullptr) : window_(window) {}

    [[nodiscard]] ModalResponse run(const Alert& alert) override;

    /// Called with the dialog once it is built and about to run (tests press its buttons from here).
    std::function<void(QDialog&)> onDialogShown;

private:
    QPointer<QWidget> window_;
};

} // namespace Platform::ViewKit
