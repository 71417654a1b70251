#pragma once

#include <InboxSweepModule/Resources/InboxSweepModuleAsset.hpp>

#include <Platform/Foundation/Bundle.hpp>

#include <QImage>

namespace InboxSweepModule {

/// The case's image drawn from its SVG in the module bundle at the file's own size. A bundle without it is a
/// packaging fault: the process stops with "Unable to load image asset named <name>.".
[[nodiscard]] QImage qImage(InboxSweepModuleAsset::Images::Images image);
/// The same from `bundle`.
[[nodiscard]] QImage qImage(const InboxSweepModuleImages& image, const Platform::Foundation::Bundle& bundle);

} // namespace InboxSweepModule
