#pragma once

#include <memory>

namespace Platform::ViewToolkit {
// Defined by the view toolkit layer; the module contract only passes them around.
class ViewController;
class Image;
} // namespace Platform::ViewToolkit

namespace RuvoModuleInterface {

/// A view controller of the platform's view toolkit; empty when there is none.
using ViewControllerHandle = std::shared_ptr<Platform::ViewToolkit::ViewController>;
/// An image of the platform's view toolkit; empty when there is none.
using ImageHandle = std::shared_ptr<Platform::ViewToolkit::Image>;

} // namespace RuvoModuleInterface
