#pragma once

#include <string>
#include <string_view>

class QImage;

namespace InboxSweepModule {

/// The handle of one image of the module bundle: the file "Images/<name>.svg".
class InboxSweepModuleImages {
public:
    explicit InboxSweepModuleImages(std::string_view name) : name_(name) {}

    [[nodiscard]] const std::string& name() const { return name_; }

    /// The image loaded from the module bundle; the process stops with "Unable to load image asset named <name>."
    /// when the bundle lacks it. Defined by the Qt side (`InboxSweepModuleWidgets`), which callers of it link.
    [[nodiscard]] QImage image() const;

    friend bool operator==(const InboxSweepModuleImages&, const InboxSweepModuleImages&) = default;

private:
    std::string name_;
};

} // namespace InboxSweepModule
