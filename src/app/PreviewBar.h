#pragma once

#include <QWidget>

class PlaybackControls;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

// The preview's controls: Play, the position label over the seek slider, Stop, and the timer
// that shows the position while a file plays. Clicks, slider moves and ticks go to the
// playback controls; what they report shows here, and their messages come up over this
// window.
class PreviewBar : public QWidget {
    Q_OBJECT
public:
    explicit PreviewBar(PlaybackControls &controls, QWidget *parent = nullptr);

    // Play is for music only: the track list's rule for the row the user chose.
    void SetPlayEnabled(bool enabled);
    // The label's designed placeholder goes once the program has started.
    void ClearPosition();

signals:
    // The user pressed the slider's thumb or let it go there.
    void seekPressed();
    void seekReleased(int seconds);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void connectTo(PlaybackControls &controls);

    QPushButton *play_ = nullptr;
    QLabel *position_ = nullptr;
    QSlider *slider_ = nullptr;
    QPushButton *stop_ = nullptr;
    QTimer *timer_ = nullptr;
};
