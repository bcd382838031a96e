#pragma once

#include <QString>

// The rules of preview playback that do not need a media back end: time texts, seek targets,
// and the scales of volume, balance and rate.

// Shown when a file cannot be opened for preview: "Playback error: " and the reason.
QString OpenErrorMessage(const QString &reason);

// Why a preview did not open, as the message gives it.
namespace OpenFailure {
inline QString NotMp3() { return QStringLiteral("unsupported format (only MP3 files can be previewed)"); }
inline QString Missing() { return QStringLiteral("the file is missing"); }
inline QString Unreadable() { return QStringLiteral("the file cannot be read"); }
inline QString NoAudioDevice() { return QStringLiteral("no audio output device"); }
inline QString Unsupported() { return QStringLiteral("unsupported format"); }
inline QString TooSlow() { return QStringLiteral("the file did not load in time"); }
inline QString Stopped() { return QStringLiteral("the preview was stopped before the file loaded"); }
} // namespace OpenFailure

// Only files whose name ends in ".mp3" (any letter case) can be previewed.
bool IsPlayableFileName(const QString &fileName);

// The position label: "position / duration", each as minutes:seconds.
QString PositionText(double position, double duration);

// Seconds rounded down to a whole number that fits a slider value; negative or unknown gives 0.
int WholeSeconds(double seconds);

// The position in seconds that SeekTo aims at. Minutes and seconds are taken modulo 60 and the
// whole milliseconds modulo 1000, so (v / 3600, v / 60, v % 60, 0) gives exactly v seconds.
double SeekTarget(int hours, int minutes, int seconds, float milliseconds);

// A seek must land after the start and before the stop time (compared in single precision).
bool SeekAllowed(double target, double stopTime);

// Volume percent (clamped to 0..100) in hundredths of a decibel: 100 gives 0, 0 gives -10000.
int VolumeMillibels(int percent);

// Linear gain for a volume percent on the decibel scale above; 0 percent is silence.
float VolumeGain(int percent);

// Balance percent clamped to -100 (left) .. 100 (right).
int ClampBalance(int percent);

// Playing speed factor for a rate percent clamped to 0..226 (100 is normal speed).
double RateFactor(float percent);
