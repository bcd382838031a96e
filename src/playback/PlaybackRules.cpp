/*
 * Pure calculations behind the preview: they keep no state and bring out-of-range arguments into
 * limits the player can use. VolumeGain builds on VolumeMillibels, so both follow one decibel
 * scale.
 */
#include "PlaybackRules.h"

#include "library/NumberFormat.h"

#include <algorithm>
#include <climits>
#include <cmath>

bool IsPlayableFileName(const QString &fileName)
{
    return fileName.right(4).toLower() == QLatin1String(".mp3");
}

QString PositionText(double position, double duration)
{
    return NumberFormat::PlayTime(position) + QLatin1String(" / ") + NumberFormat::PlayTime(duration);
}

int WholeSeconds(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0.0)
        return 0;
    // The limit is applied before the cast, since converting a double beyond the int range is
    // undefined.
    return static_cast<int>(std::min(std::floor(seconds), static_cast<double>(INT_MAX)));
}

double SeekTarget(int hours, int minutes, int seconds, float milliseconds)
{
    // Double arithmetic throughout: no integer overflow for any argument.
    const double ms = milliseconds;
    const double wholeMs = std::fmod(std::round(ms), 1000.0);
    const double fraction = ms - std::floor(ms);
    return static_cast<double>(hours) * 3600.0 + static_cast<double>(minutes % 60) * 60.0
           + static_cast<double>(seconds % 60) + (wholeMs + fraction) * 0.001;
}

bool SeekAllowed(double target, double stopTime)
{
    // Written as a negation so that NaN is refused too.
    if (!(target > 0.0))
        return false;
    // A target so close to the stop time that both round to the same float counts as the end and
    // is refused.
    return static_cast<float>(target) < static_cast<float>(stopTime);
}

int VolumeMillibels(int percent)
{
    return std::clamp(percent, 0, 100) * 100 - 10000;
}

float VolumeGain(int percent)
{
    // The formula alone would leave a gain of 0.00001 at 0 percent, not silence.
    if (std::clamp(percent, 0, 100) == 0)
        return 0.0f;
    // For example, 50 percent is -5000 millibels, so 10 to the power -2.5, a gain of about 0.003.
    return static_cast<float>(std::pow(10.0, VolumeMillibels(percent) / 2000.0));
}

int ClampBalance(int percent)
{
    return std::clamp(percent, -100, 100);
}

double RateFactor(float percent)
{
    // std::clamp would let NaN through; 0 makes QtMediaPlayer::SetRate refuse it.
    if (std::isnan(percent))
        return 0.0;
    return std::clamp(static_cast<double>(percent), 0.0, 226.0) / 100.0;
}

QString OpenErrorMessage(const QString &reason)
{
    return QStringLiteral("Playback error: ") + reason;
}
