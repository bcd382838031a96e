#pragma once

#include <QString>
#include <optional>

// The preview player: one media file at a time, commanded from the user-interface thread.
// Every operation reports failure by its result and never throws; times are in seconds.
class MediaPlayer {
public:
    virtual ~MediaPlayer() = default;

    // Replaces the current media with the file, ready at position 0. Only ".mp3" names open.
    virtual bool OpenMedia(const QString &path) = 0;
    // Why the last OpenMedia failed, in words for the user ("no audio output device").
    virtual QString OpenError() const = 0;
    // Starts or resumes playing.
    virtual bool RunMedia() = 0;
    // Stops and returns to position 0.
    virtual bool StopMedia() = 0;
    // 0 (silent) .. 100 (full).
    virtual bool SetVolume(int percent) = 0;
    // -100 (left) .. 100 (right).
    virtual bool SetBalance(int percent) = 0;
    // Playing speed, 100 = normal.
    virtual bool SetRate(float percent) = 0;
    // Drops the current media; playback ends.
    virtual void ReleaseMedia() = 0;

    // Empty when there is no media.
    virtual std::optional<double> Duration() const = 0;
    virtual std::optional<double> CurrentPosition() const = 0;
    virtual std::optional<double> StopTime() const = 0;

    // Moves the position to the target of SeekTarget; refused (false) at or before the start
    // and at or after the stop time.
    bool SeekTo(int hours, int minutes, int seconds, float milliseconds);

protected:
    MediaPlayer() = default;
    MediaPlayer(const MediaPlayer &) = delete;
    MediaPlayer &operator=(const MediaPlayer &) = delete;

    // Sets the position of the current media, already checked by SeekTo.
    virtual bool SetCurrentPosition(double seconds) = 0;
};
