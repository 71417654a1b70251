#include <RuvoComponents/Cards/Widgets/QtModalAlertPresenter.hpp>

#include <QMessageBox>
#include <QPushButton>

namespace RuvoComponents {

bool QtModalAlertPresenter::present(const RuvoDomain::ConfirmationCard::Alert& alert) {
    QMessageBox box(parent_);
    box.setIcon(QMessageBox::Warning);
    box.setText(QString::fromStdString(alert.title));
    if (!alert.message.empty()) {
        box.setInformativeText(QString::fromStdString(alert.message));
    }
    auto* cancel = box.addButton(QString::fromStdString(alert.cancel), QMessageBox::RejectRole);
    auto* confirm = box.addButton(QString::fromStdString(alert.confirm), QMessageBox::DestructiveRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == confirm;
}

} // namespace RuvoComponents
