#pragma once
// The kit's side of the sounds: the one mixer behind KitSound, its device and its clock.

namespace kit::sound {

// Moves the sounds on by `seconds` when no device plays them; the kit's frame hook calls it
// once a frame with 1 / frame rate.
void AdvanceClock(double seconds);

// Closes the device and frees every sound; the next sound created starts afresh. The kit's
// shutdown calls it.
void Shutdown();

}  // namespace kit::sound
