/*
 * Defines the environment key for the desktop; its default is one LinuxWorkspace shared by all
 * readers.
 */
#include <RuvoDesignKit/Attachments/AttachmentWorkspace.hpp>

#include <Platform/Links/LinuxWorkspace.hpp>

namespace RuvoDesignKit {

const Platform::Views::EnvironmentKey<std::shared_ptr<Platform::Links::Workspace>> workspace{
    "RuvoDesignKitWorkspace", std::make_shared<Platform::Links::LinuxWorkspace>()};

} // namespace RuvoDesignKit
