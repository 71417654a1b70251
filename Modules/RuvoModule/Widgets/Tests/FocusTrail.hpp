#pragma once

#include <QApplication>
#include <QObject>
#include <QWidget>

#include <vector>

namespace RuvoModule::Testing {

/// Every control the keyboard's focus reaches while it lives, in order.
class FocusTrail final {
public:
    FocusTrail()
        : connection_(QObject::connect(qApp, &QApplication::focusChanged, [this](QWidget*, QWidget* now) {
              if (now) {
                  reached_.push_back(now);
              }
          })) {}
    ~FocusTrail() { QObject::disconnect(connection_); }
    FocusTrail(const FocusTrail&) = delete;
    FocusTrail& operator=(const FocusTrail&) = delete;

    [[nodiscard]] const std::vector<QWidget*>& reached() const { return reached_; }

private:
    std::vector<QWidget*> reached_;
    QMetaObject::Connection connection_;
};

} // namespace RuvoModule::Testing
