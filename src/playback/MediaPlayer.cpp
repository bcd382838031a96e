/*
 * Turns a clock-style seek into seconds and hands it to the back end only if SeekAllowed accepts
 * it against the stop time.
 */
#include "MediaPlayer.h"

#include "PlaybackRules.h"

bool MediaPlayer::SeekTo(int hours, int minutes, int seconds, float milliseconds)
{
    const std::optional<double> stopTime = StopTime();
    if (!stopTime)
        return false;
    const double target = SeekTarget(hours, minutes, seconds, milliseconds);
    if (!SeekAllowed(target, *stopTime))
        return false;
    return SetCurrentPosition(target);
}
