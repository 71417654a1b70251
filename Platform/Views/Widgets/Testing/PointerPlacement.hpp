#pragma once

#include <QPoint>

namespace Platform::Views {

/// Puts the pointer back where it was when this was made, as it goes: a test that moves the pointer would otherwise
/// leave it where the next test in the process meets it. The widget test program's main holds one around each test;
/// a test that needs the pointer somewhere holds its own and says where.
class PointerPlacement final {
public:
    PointerPlacement();
    /// Moves the pointer to the global point `at` for as long as this lives.
    explicit PointerPlacement(QPoint at);
    ~PointerPlacement();
    PointerPlacement(const PointerPlacement&) = delete;
    PointerPlacement& operator=(const PointerPlacement&) = delete;

    /// Moves the pointer to the global point `at`; it still goes back to where it was first.
    void moveTo(QPoint at) const;

private:
    QPoint saved_;
};

} // namespace Platform::Views
