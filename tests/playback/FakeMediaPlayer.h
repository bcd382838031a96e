/*
 * Stands in for a real player by keeping its state in public fields that tests set and read. The
 * commands write themselves with their arguments to one list, in order, so a test can compare the
 * whole sequence. Whether a file is open is told by duration alone: OpenMedia fills it,
 * ReleaseMedia empties it, and the other commands answer by it.
 */
#pragma once

#include "playback/MediaPlayer.h"

#include <QStringList>

// A media player that plays nothing: tests set its duration, position and open result and
// read back the calls it received.
class FakeMediaPlayer final : public MediaPlayer {
public:
    bool openSucceeds = true;
    QString openError = QStringLiteral("no audio output device");
    double mediaDuration = 200.0;   // given to every file that opens
    std::optional<double> position;
    std::optional<double> duration;
    bool running = false;
    QStringList calls;

    // The call is recorded before the outcome is decided, so a failed attempt shows in the list
    // too. A failure also drops the file that was open before.
    bool OpenMedia(const QString &path) override
    {
        calls << QStringLiteral("OpenMedia %1").arg(path);
        if (!openSucceeds) {
            ReleaseMedia();
            return false;
        }
        duration = mediaDuration;
        position = 0.0;
        running = false;
        return true;
    }
    QString OpenError() const override { return openSucceeds ? QString() : openError; }
    bool RunMedia() override
    {
        calls << QStringLiteral("RunMedia");
        running = duration.has_value();
        return running;
    }
    // Stopping rewinds to 0 but keeps the file open, so RunMedia can start it again from the
    // beginning.
    bool StopMedia() override
    {
        calls << QStringLiteral("StopMedia");
        running = false;
        if (!duration)
            return false;
        position = 0.0;
        return true;
    }
    bool SetVolume(int percent) override
    {
        calls << QStringLiteral("SetVolume %1").arg(percent);
        return duration.has_value();
    }
    bool SetBalance(int percent) override
    {
        calls << QStringLiteral("SetBalance %1").arg(percent);
        return duration.has_value();
    }
    bool SetRate(float percent) override
    {
        calls << QStringLiteral("SetRate %1").arg(percent);
        return duration.has_value();
    }
    // Not recorded in calls, so expected call lists need no entry for it.
    void ReleaseMedia() override
    {
        duration.reset();
        position.reset();
        running = false;
    }
    std::optional<double> Duration() const override { return duration; }
    std::optional<double> CurrentPosition() const override { return position; }
    // The end of the file is the stop time, so a seek to 200 in a file of 200.0 seconds is a seek
    // to the stop time.
    std::optional<double> StopTime() const override { return duration; }

    // The calls of one operation, e.g. "RunMedia".
    QStringList callsNamed(const QString &name) const
    {
        QStringList found;
        for (const QString &call : calls)
            if (call.section(QLatin1Char(' '), 0, 0) == name)
                found << call;
        return found;
    }

protected:
    // Protected, so the controls reach it only through the base class. A whole number of seconds
    // is written without decimals, as in "SetCurrentPosition 73".
    bool SetCurrentPosition(double seconds) override
    {
        calls << QStringLiteral("SetCurrentPosition %1").arg(seconds);
        position = seconds;
        return true;
    }
};
