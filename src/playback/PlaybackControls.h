#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class MediaPlayer;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

// The main window's playback controls; the window owns them.
struct PlaybackWidgets {
    QPushButton *Play = nullptr;
    QPushButton *StopPlay = nullptr;
    QLabel *Position = nullptr;
    QSlider *PosSlider = nullptr;
    QTimer *MTimer = nullptr;
};

// Play, Stop, the position label, the seek slider and the 500 ms position timer.
// Whether Play is enabled is the track list's business; this only carries out the clicks.
class PlaybackControls : public QObject {
    Q_OBJECT

public:
    // The file name of the selected track-list entry; empty when no row is selected or its
    // entry has left the library.
    using SelectedFile = std::function<std::optional<QString>()>;
    // Shows a message to the user; by default a message box with an OK button.
    using MessageSink = std::function<void(const QString &)>;

    PlaybackControls(const PlaybackWidgets &widgets, MediaPlayer &player,
                     SelectedFile selectedFile, QObject *parent = nullptr);

    void SetMessageSink(MessageSink sink);

    void PlayClick();
    void StopClick();
    // The timer tick: label and thumb follow the position; at the end, Stop.
    void UpdatePlayPosition();

    // Seeking with the slider: the press stops, dragging (or keys, or the wheel) relabels,
    // the release seeks to the thumb and resumes.
    void SliderMouseDown();
    void SliderScroll(int sliderValue);
    void SliderMouseUp();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowMessage(const QString &text);
    double DurationSeconds() const;

    PlaybackWidgets widgets_;
    MediaPlayer &player_;
    SelectedFile selectedFile_;
    MessageSink messageSink_;
};
