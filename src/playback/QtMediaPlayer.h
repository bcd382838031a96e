#pragma once

#include "MediaPlayer.h"

#include <QDeadlineTimer>
#include <QMediaPlayer>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QEventLoop;

// The preview player on Qt Multimedia. Each OpenMedia builds a new QMediaPlayer with its own
// audio output and waits, within a time limit, until the back end has loaded the file.
class QtMediaPlayer final : public MediaPlayer {
public:
    // Tells whether an audio output device exists; without one, nothing opens.
    using AudioOutputCheck = std::function<bool()>;

    static bool SystemHasAudioOutput();

    explicit QtMediaPlayer(AudioOutputCheck hasAudioOutput = SystemHasAudioOutput,
                           std::chrono::milliseconds loadLimit = std::chrono::seconds(10));
    ~QtMediaPlayer() override;

    bool OpenMedia(const QString &path) override;
    QString OpenError() const override { return openError_; }
    bool RunMedia() override;
    bool StopMedia() override;
    bool SetVolume(int percent) override;
    bool SetBalance(int percent) override;
    bool SetRate(float percent) override;
    void ReleaseMedia() override;

    std::optional<double> Duration() const override;
    std::optional<double> CurrentPosition() const override;
    std::optional<double> StopTime() const override;

    // The balance last set; Qt's audio output has no balance control to apply it to.
    int Balance() const { return balance_; }

protected:
    bool SetCurrentPosition(double seconds) override;

private:
    // Records why the open failed; always false.
    bool failOpen(const QString &reason);
    // Runs a local event loop until `done` holds or the deadline passes. False when the
    // media was released or replaced meanwhile, so the caller must not touch it.
    bool Await(quint64 generation, const QDeadlineTimer &deadline,
               const std::function<bool()> &done);

    AudioOutputCheck hasAudioOutput_;
    std::chrono::milliseconds loadLimit_;
    std::unique_ptr<QMediaPlayer> player_;   // owns its QAudioOutput as a child
    quint64 generation_ = 0;                 // changes whenever player_ is replaced or dropped
    int balance_ = 0;
    QString openError_;
    std::vector<QEventLoop *> waits_;        // the local loops of Await, innermost last
};
