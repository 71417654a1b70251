/*
 * Defines the sound player's environment key, whose default accepts a cue and does nothing.
 */
#include <RuvoDesignKit/Tokens/PlaySound.hpp>

namespace RuvoDesignKit {

void playNoSound(SoundEffect) {}

const Platform::Views::EnvironmentKey<PlaySoundAction> playSound{"PlaySoundEnvironmentKey",
                                                                 PlaySoundAction(&playNoSound)};

} // namespace RuvoDesignKit
