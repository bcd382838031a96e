#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class MediaPlayer;

// What Play, Stop, the seek slider and the position timer do to the preview: the preview bar
// hands in the clicks, the slider's moves and the timer's ticks, and shows what the signals
// say. Whether Play is enabled is the track list's business; this only carries out the clicks.
class PlaybackControls : public QObject {
    Q_OBJECT

public:
    // The file name of the selected track-list entry; empty when no row is selected or its
    // entry has left the library.
    using SelectedFile = std::function<std::optional<QString>()>;
    // Shows a message to the user.
    using MessageSink = std::function<void(const QString &)>;

    // How often the position is shown while a file plays.
    static constexpr int TimerIntervalMs = 500;

    PlaybackControls(MediaPlayer &player, SelectedFile selectedFile, QObject *parent = nullptr);

    void SetMessageSink(MessageSink sink);

    void PlayClick();
    void StopClick();
    // The timer tick: label and thumb follow the position; at the end, Stop.
    void UpdatePlayPosition();

    // Seeking with the slider: the press stops, dragging (or keys, or the wheel) relabels,
    // the release seeks to the thumb and resumes.
    void SliderMouseDown();
    void SliderScroll(int sliderValue);
    void SliderMouseUp(int sliderValue);

signals:
    // The position label's text.
    void positionTextChanged(const QString &text);
    // The slider's range end and its thumb, in whole seconds.
    void lengthChanged(int seconds);
    void placeChanged(int seconds);
    // Whether the slider takes the user's moves.
    void seekingEnabledChanged(bool enabled);
    // Whether the position timer runs.
    void timerRunningChanged(bool running);

private:
    void ShowMessage(const QString &text);
    double DurationSeconds() const;

    MediaPlayer &player_;
    SelectedFile selectedFile_;
    MessageSink messageSink_;
};
