#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace RuvoDesignKit {

/// One labelled rendering of a component for a catalogue of components. `view` is called only when a catalogue
/// draws the variant, never when the variant is made or copied.
struct CatalogVariant {
    std::string label;
    std::function<std::unique_ptr<QWidget>()> view;

    CatalogVariant(std::string label, std::function<std::unique_ptr<QWidget>()> view);
};

} // namespace RuvoDesignKit
