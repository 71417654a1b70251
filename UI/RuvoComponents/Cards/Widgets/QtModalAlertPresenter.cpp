#include <RuvoComponents/Cards/Widgets/QtModalAlertPresenter.hpp>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace RuvoComponents {

bool QtModalAlertPresenter::present(const RuvoDomain::ConfirmationCard::Alert& alert) {
    // On the heap: the parent may be deleted while the alert runs, and takes the alert with it.
    const QPointer<QMessageBox> box = new QMessageBox(parent_);
    box->setIcon(QMessageBox::Warning);
    box->setText(QString::fromStdString(alert.title));
    if (!alert.message.empty()) {
        box->setInformativeText(QString::fromStdString(alert.message));
    }
    auto* cancel = box->addButton(QString::fromStdString(alert.cancel), QMessageBox::RejectRole);
    auto* confirm = box->addButton(QString::fromStdString(alert.confirm), QMessageBox::DestructiveRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    // What was chosen so far: the answer also when the alert went with its parent.
    bool confirmed = false;
    QObject::connect(box, &QMessageBox::buttonClicked, box,
                     [&confirmed, confirm](QAbstractButton* clicked) { confirmed = clicked == confirm; });
    box->exec();
    delete box.data();
    return confirmed;
}

} // namespace RuvoComponents
