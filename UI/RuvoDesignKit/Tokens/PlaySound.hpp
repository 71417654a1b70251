#pragma once

#include <RuvoDesignKit/Tokens/SoundEffect.hpp>

#include <Platform/Views/EnvironmentKey.hpp>

#include <functional>

namespace RuvoDesignKit {

/// A player of sound cues. It may be called from any thread, returns at once and reports nothing.
using PlaySoundAction = std::function<void(SoundEffect)>;

/// The default player: plays nothing.
void playNoSound(SoundEffect effect);

/// The player a view calls with its cue. Nothing in the kit installs one, so cues stay silent unless a host sets a
/// player for its view tree.
extern const Platform::Views::EnvironmentKey<PlaySoundAction> playSound;

} // namespace RuvoDesignKit
