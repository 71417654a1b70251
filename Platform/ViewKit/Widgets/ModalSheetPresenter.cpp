#include <Platform/ViewKit/Widgets/ModalSheetPresenter.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace Platform::ViewKit {

ModalResponse ModalSheetPresenter::run(const Alert& alert) {
    // On the heap: the window, its parent, may be deleted while the dialog runs, and takes the dialog with it.
    const QPointer<QDialog> dialog = new QDialog(window_);
    dialog->setWindowModality(window_ ? Qt::WindowModal : Qt::ApplicationModal);
    const auto identifier = QString::fromStdString(alert.windowIdentifier);
    Views::setAccessibilityIdentifier(*dialog, identifier);
    // Screen readers and UI tests find the window by its name as well.
    dialog->setAccessibleName(identifier);
    auto* layout = new QVBoxLayout(dialog);
    auto* message = new QLabel(QString::fromStdString(alert.messageText));
    auto bold = message->font();
    bold.setBold(true);
    message->setFont(bold);
    message->setWordWrap(true);
    auto* informative = new QLabel(QString::fromStdString(alert.informativeText));
    informative->setWordWrap(true);
    layout->addWidget(message);
    layout->addWidget(informative);
    auto* row = new QHBoxLayout;
    row->addStretch();
    layout->addLayout(row);

    // What was chosen so far: the answer also when the dialog went with its window.
    ModalResponse response = modalResponseCancel;
    const auto& buttons = alert.buttons();
    // Right to left from the first added, as the platform's alerts stand.
    for (auto index = buttons.size(); index-- > 0;) {
        const auto& button = buttons[index];
        auto* push = new QPushButton(QString::fromStdString(button.title));
        push->setObjectName(QStringLiteral("alertButton%1").arg(index));
        push->setAutoDefault(false);
        push->setDefault(index == 0);
        QObject::connect(push, &QPushButton::clicked, dialog, [dialog, &response, value = button.response] {
            response = value;
            dialog->done(value);
        });
        row->addWidget(push);
    }
    if (onDialogShown) {
        QTimer::singleShot(0, dialog, [shown = onDialogShown, dialog] {
            if (dialog) {
                shown(*dialog);
            }
        });
    }
    dialog->exec();
    delete dialog.data();
    return response;
}

} // namespace Platform::ViewKit
