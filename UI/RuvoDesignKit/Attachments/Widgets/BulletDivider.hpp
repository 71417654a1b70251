#pragma once

#include <QWidget>

namespace RuvoDesignKit {

/// A dot between the items of a details row: a 3 × 3 circle in the secondary text colour.
class BulletDivider final : public QWidget {
public:
    explicit BulletDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace RuvoDesignKit
