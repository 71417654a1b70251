#include <RuvoComponents/Cards/Widgets/ScreenFrameKeeper.hpp>

#include <RuvoUIExtensions/Widgets/FrameReaders/ScreenFrameReaderHook.hpp>

namespace RuvoComponents {

void ScreenFrameKeeper::setReporting(bool reporting) {
    if (reporting && !hook_) {
        hook_ = &RuvoUIExtensions::readGlobalScreenFrame(
            widget_, Platform::Views::Binding<Platform::Views::Rect>(
                         [this] { return frame_; }, [this](Platform::Views::Rect frame) { frame_ = frame; }));
    } else if (!reporting && hook_) {
        delete hook_.data();
    }
}

} // namespace RuvoComponents
