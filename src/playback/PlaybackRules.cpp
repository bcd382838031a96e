#include "PlaybackRules.h"

#include <algorithm>
#include <climits>
#include <cmath>

bool IsPlayableFileName(const QString &fileName)
{
    return fileName.right(4).toLower() == QLatin1String(".mp3");
}

QString FormatPlayTime(double seconds)
{
    // Anything unreadable shows as 0:00; the cap keeps the conversion defined.
    const double capped = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 1e15) : 0.0;
    const auto whole = static_cast<qint64>(std::floor(capped));
    return QString::number(whole / 60) + QLatin1Char(':')
           + QString::number(whole % 60).rightJustified(2, QLatin1Char('0'));
}

QString PositionText(double position, double duration)
{
    return FormatPlayTime(position) + QLatin1String(" / ") + FormatPlayTime(duration);
}

int WholeSeconds(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0.0)
        return 0;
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
    if (!(target > 0.0))
        return false;
    return static_cast<float>(target) < static_cast<float>(stopTime);
}

int VolumeMillibels(int percent)
{
    return std::clamp(percent, 0, 100) * 100 - 10000;
}

float VolumeGain(int percent)
{
    if (std::clamp(percent, 0, 100) == 0)
        return 0.0f;
    return static_cast<float>(std::pow(10.0, VolumeMillibels(percent) / 2000.0));
}

int ClampBalance(int percent)
{
    return std::clamp(percent, -100, 100);
}

double RateFactor(float percent)
{
    if (std::isnan(percent))
        return 0.0;
    return std::clamp(static_cast<double>(percent), 0.0, 226.0) / 100.0;
}

QString OpenErrorMessage(const QString &reason)
{
    return QStringLiteral("Playback error: ") + reason;
}
