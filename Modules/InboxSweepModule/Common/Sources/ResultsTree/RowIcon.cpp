/*
 * Serves one icon from a function-local static, so concurrent first calls build it once and the
 * returned reference lasts until exit.
 */
#include <InboxSweepModule/Common/Sources/ResultsTree/RowIcon.hpp>

#include <InboxSweepModule/Resources/InboxSweepModuleResources.hpp>

namespace InboxSweepModule {

const Platform::ModuleKit::ModuleImage& managerMailIcon() {
    static const Platform::ModuleKit::ModuleImage icon{
        "ManagerMailIcon", InboxSweepModuleResources::bundle().path("Images/ManagerMailIcon", "svg")};
    return icon;
}

} // namespace InboxSweepModule
