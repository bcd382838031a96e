#include "QtMediaPlayer.h"

#include "PlaybackRules.h"
#include "platform/FileSystem.h"
#include "platform/FileSystemName.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>

bool QtMediaPlayer::SystemHasAudioOutput()
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

QtMediaPlayer::QtMediaPlayer(AudioOutputCheck hasAudioOutput, std::chrono::milliseconds loadLimit)
    : hasAudioOutput_(std::move(hasAudioOutput)), loadLimit_(loadLimit)
{
}

QtMediaPlayer::~QtMediaPlayer() = default;

namespace {

bool Failed(const QMediaPlayer &player)
{
    const QMediaPlayer::MediaStatus status = player.mediaStatus();
    return player.error() != QMediaPlayer::NoError || status == QMediaPlayer::InvalidMedia
           || status == QMediaPlayer::NoMedia;
}

} // namespace

bool QtMediaPlayer::failOpen(const QString &reason)
{
    openError_ = reason;
    return false;
}

bool QtMediaPlayer::OpenMedia(const QString &path)
{
    openError_.clear();
    if (!IsPlayableFileName(path))
        return failOpen(OpenFailure::NotMp3());
    // Only regular files go to the back end: a missing file fails at once, and a pipe or
    // device named *.mp3 cannot block the pipeline.
    if (!FileSystem::FileIsPresent(path)) {
        const bool somethingThere = FileSystem::IdentityOf(path).has_value();
        return failOpen(somethingThere ? OpenFailure::Unsupported() : OpenFailure::Missing());
    }
    // With no sound device there is nothing to play to; say so instead of playing silently.
    if (!hasAudioOutput_ || !hasAudioOutput_())
        return failOpen(OpenFailure::NoAudioDevice());

    ReleaseMedia();
    player_ = std::make_unique<QMediaPlayer>();
    const quint64 generation = ++generation_;
    QMediaPlayer &player = *player_;
    auto *audio = new QAudioOutput(&player);
    player.setAudioOutput(audio);
    balance_ = 0;
    const QDeadlineTimer deadline(loadLimit_);

    // The file goes in as a device, not as a URL: Qt 6.4's GStreamer back end can deadlock
    // when its streaming threads start while setSource is still seeking, and a device is only
    // read from this thread's event loop, after setSource has returned.
    // Opened through the file system's own bytes: a name that is not UTF-8 still plays.
    auto *file = new QFile(&player);
    if (!FileSystem::OpenForReading(path, *file)) {
        ReleaseMedia();
        return failOpen(OpenFailure::Unreadable());
    }
    player.setSourceDevice(file, FileSystemName::LocalFileUrl(QFileInfo(path).absoluteFilePath()));
    bool ok = Await(generation, deadline, [&player] {
        return Failed(player) || player.mediaStatus() != QMediaPlayer::LoadingMedia;
    });
    if (ok && !Failed(player) && player.duration() <= 0) {
        // Some files (MPEG-2 mono, for one) get their duration only once decoding runs:
        // play silently until it is known, then go back to the start.
        audio->setVolume(0.0f);
        player.play();
        ok = Await(generation, deadline, [&player] {
            return Failed(player) || player.duration() > 0
                   || player.mediaStatus() == QMediaPlayer::EndOfMedia;
        });
        if (ok)
            player.stop();
    }
    if (!ok)
        return failOpen(OpenFailure::Stopped());   // `player` is gone
    if (Failed(player) || player.duration() <= 0) {
        QString reason = OpenFailure::Unsupported();
        if (player.error() != QMediaPlayer::NoError && !player.errorString().isEmpty())
            reason += QStringLiteral(" (") + player.errorString() + QLatin1Char(')');
        else if (player.mediaStatus() == QMediaPlayer::LoadingMedia)
            reason = OpenFailure::TooSlow();
        ReleaseMedia();
        return failOpen(reason);
    }
    audio->setVolume(VolumeGain(100));
    player.setPlaybackRate(1.0);
    player.setPosition(0);
    return true;
}

bool QtMediaPlayer::Await(quint64 generation, const QDeadlineTimer &deadline,
                          const std::function<bool()> &done)
{
    QMediaPlayer *player = player_.get();
    if (player && !done() && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        // The generation comes first: a player being destroyed may still send signals.
        auto check = [this, generation, &loop, &done] {
            if (generation != generation_ || done())
                loop.quit();
        };
        QObject::connect(player, &QMediaPlayer::mediaStatusChanged, &loop, check);
        QObject::connect(player, &QMediaPlayer::durationChanged, &loop, check);
        QObject::connect(player, &QMediaPlayer::errorOccurred, &loop, check);
        limit.start(std::max<qint64>(deadline.remainingTime(), 0));
        // QMediaPlayer drops its connections before it is destroyed, so ReleaseMedia ends
        // the waits itself.
        waits_.push_back(&loop);
        // No clicks or keys meanwhile: a second Play must not start inside this one.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        waits_.pop_back();
    }
    // The loop ran other events: the media may have been released or replaced meanwhile.
    return generation == generation_;
}

bool QtMediaPlayer::RunMedia()
{
    if (!player_ || player_->error() != QMediaPlayer::NoError)
        return false;
    player_->play();
    return player_->error() == QMediaPlayer::NoError;
}

bool QtMediaPlayer::StopMedia()
{
    if (!player_)
        return false;
    player_->stop();
    player_->setPosition(0);
    return player_->error() == QMediaPlayer::NoError;
}

bool QtMediaPlayer::SetVolume(int percent)
{
    if (!player_ || !player_->audioOutput())
        return false;
    player_->audioOutput()->setVolume(VolumeGain(percent));
    return true;
}

bool QtMediaPlayer::SetBalance(int percent)
{
    if (!player_)
        return false;
    balance_ = ClampBalance(percent);
    return true;
}

bool QtMediaPlayer::SetRate(float percent)
{
    const double factor = RateFactor(percent);
    // A rate of 0 is not a speed the back end accepts; refuse it rather than stall.
    if (!player_ || factor <= 0.0)
        return false;
    player_->setPlaybackRate(factor);
    return true;
}

void QtMediaPlayer::ReleaseMedia()
{
    ++generation_;   // before the reset: waits must see the change during the destruction
    for (QEventLoop *wait : waits_)
        wait->quit();
    player_.reset();
}

std::optional<double> QtMediaPlayer::Duration() const
{
    if (!player_)
        return std::nullopt;
    return static_cast<double>(player_->duration()) / 1000.0;
}

std::optional<double> QtMediaPlayer::CurrentPosition() const
{
    if (!player_)
        return std::nullopt;
    // At the end Qt leaves the position a little short of the duration; report the end itself
    // so that callers waiting for position >= duration see it.
    if (player_->mediaStatus() == QMediaPlayer::EndOfMedia)
        return Duration();
    return static_cast<double>(player_->position()) / 1000.0;
}

std::optional<double> QtMediaPlayer::StopTime() const
{
    // Playback always runs to the end of the file.
    return Duration();
}

bool QtMediaPlayer::SetCurrentPosition(double seconds)
{
    if (!player_ || !player_->isSeekable())
        return false;
    player_->setPosition(static_cast<qint64>(std::llround(seconds * 1000.0)));
    return true;
}
