/*
 * Turns clicks, slider moves and timer ticks into player commands, and reports the outcome through
 * signals alone. A successful Play starts the position timer, whose ticks run UpdatePlayPosition
 * until the position reaches the duration and StopClick resets the display. A slider drag suspends
 * that cycle on the press and restarts it on the release.
 */
#include "PlaybackControls.h"

#include "MediaPlayer.h"
#include "PlaybackRules.h"

PlaybackControls::PlaybackControls(MediaPlayer &player, SelectedFile selectedFile, QObject *parent)
    : QObject(parent), player_(player), selectedFile_(std::move(selectedFile))
{
}

void PlaybackControls::SetMessageSink(MessageSink sink)
{
    messageSink_ = std::move(sink);
}

void PlaybackControls::PlayClick()
{
    player_.StopMedia();
    const std::optional<QString> fileName = selectedFile_ ? selectedFile_() : std::nullopt;
    if (!fileName)
        return;
    if (!player_.OpenMedia(*fileName)) {
        ShowMessage(OpenErrorMessage(player_.OpenError()));
        return;
    }
    player_.SetVolume(100);
    player_.SetBalance(0);
    player_.SetRate(100);
    player_.SeekTo(0, 0, 0, 0);   // refused: a new file is already at 0
    player_.RunMedia();

    // The range goes out before UpdatePlayPosition sends the thumb, so the slider already has the
    // new file's length when the place arrives.
    emit lengthChanged(WholeSeconds(DurationSeconds()));
    emit timerRunningChanged(true);
    UpdatePlayPosition();
    emit seekingEnabledChanged(true);
}

void PlaybackControls::StopClick()
{
    player_.StopMedia();
    emit timerRunningChanged(false);
    emit positionTextChanged(QString());
    emit placeChanged(0);
    emit seekingEnabledChanged(false);
}

void PlaybackControls::UpdatePlayPosition()
{
    const double duration = DurationSeconds();
    const double position = player_.CurrentPosition().value_or(0.0);
    emit positionTextChanged(PositionText(position, duration));
    emit placeChanged(WholeSeconds(position));
    // Without media both values are 0.0, which counts as the end. The negated test also stops when
    // either value is NaN.
    if (!(player_.CurrentPosition().value_or(0.0) < duration))
        StopClick();
}

void PlaybackControls::SliderMouseDown()
{
    // The timer must not move the thumb while the user drags it.
    player_.StopMedia();
    emit timerRunningChanged(false);
}

void PlaybackControls::SliderScroll(int sliderValue)
{
    emit positionTextChanged(PositionText(sliderValue, DurationSeconds()));
}

void PlaybackControls::SliderMouseUp(int sliderValue)
{
    // The minutes are passed unreduced because SeekTarget takes them modulo 60: 3725 gives (1, 62,
    // 5), that is 3600 + 120 + 5. If the seek is refused, playback still resumes, from where the
    // press left it.
    player_.SeekTo(sliderValue / 3600, sliderValue / 60, sliderValue % 60, 0);
    player_.RunMedia();
    emit timerRunningChanged(true);
}

void PlaybackControls::ShowMessage(const QString &text)
{
    if (messageSink_)
        messageSink_(text);
}

double PlaybackControls::DurationSeconds() const
{
    return player_.Duration().value_or(0.0);
}
