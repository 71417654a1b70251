#pragma once

#include <cstdint>

namespace Platform::FileEvents {

/// Flag values of a history record. They keep the values the folder index reads from any event history.
namespace FileEventFlags {
inline constexpr std::uint32_t mustScanSubDirs = 0x01;
inline constexpr std::uint32_t userDropped = 0x02;
inline constexpr std::uint32_t kernelDropped = 0x04;
inline constexpr std::uint32_t rootChanged = 0x20;
inline constexpr std::uint32_t unmount = 0x80;
inline constexpr std::uint32_t itemCreated = 0x100;
inline constexpr std::uint32_t itemRemoved = 0x200;
inline constexpr std::uint32_t itemInodeMetaMod = 0x400;
inline constexpr std::uint32_t itemRenamed = 0x800;
inline constexpr std::uint32_t itemModified = 0x1000;
inline constexpr std::uint32_t itemIsDir = 0x20000;
/// Flags that describe the history itself rather than one item.
inline constexpr std::uint32_t historyMask = 0xFF;
} // namespace FileEventFlags

} // namespace Platform::FileEvents
