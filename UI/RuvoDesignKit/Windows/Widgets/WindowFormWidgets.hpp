#pragma once

#include <RuvoDesignKit/Windows/WindowForm.hpp>

class QWidget;

namespace RuvoDesignKit {

/// The form `widget` sees: set on it or an ancestor, else `companion`.
[[nodiscard]] WindowForm windowForm(const QWidget& widget);
/// Writes the form on `widget`; false, with no environment change sent, when it already sees an equal one.
bool setWindowForm(QWidget& widget, WindowForm form);

} // namespace RuvoDesignKit
