#include "PlaybackControls.h"

#include "MediaPlayer.h"
#include "PlaybackRules.h"

#include <QAbstractSlider>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace {
constexpr int TimerIntervalMs = 500;
}

PlaybackControls::PlaybackControls(const PlaybackWidgets &widgets, MediaPlayer &player,
                                   SelectedFile selectedFile, QObject *parent)
    : QObject(parent), widgets_(widgets), player_(player), selectedFile_(std::move(selectedFile))
{
    widgets_.MTimer->setInterval(TimerIntervalMs);
    widgets_.MTimer->setSingleShot(false);
    widgets_.MTimer->stop();
    widgets_.PosSlider->setMinimum(0);

    connect(widgets_.Play, &QPushButton::clicked, this, &PlaybackControls::PlayClick);
    connect(widgets_.StopPlay, &QPushButton::clicked, this, &PlaybackControls::StopClick);
    connect(widgets_.MTimer, &QTimer::timeout, this, &PlaybackControls::UpdatePlayPosition);
    // actionTriggered comes from user moves only (drag, keys, wheel), never from setValue;
    // the thumb's new place is already in sliderPosition at that point.
    connect(widgets_.PosSlider, &QAbstractSlider::actionTriggered, this,
            [this] { SliderScroll(widgets_.PosSlider->sliderPosition()); });
    widgets_.PosSlider->installEventFilter(this);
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

    widgets_.PosSlider->setMaximum(WholeSeconds(DurationSeconds()));
    widgets_.MTimer->start();
    UpdatePlayPosition();
    widgets_.PosSlider->setEnabled(true);
}

void PlaybackControls::StopClick()
{
    player_.StopMedia();
    widgets_.MTimer->stop();
    widgets_.Position->setText(QString());
    widgets_.PosSlider->setValue(0);
    widgets_.PosSlider->setEnabled(false);
}

void PlaybackControls::UpdatePlayPosition()
{
    const double duration = DurationSeconds();
    const double position = player_.CurrentPosition().value_or(0.0);
    widgets_.Position->setText(PositionText(position, duration));
    widgets_.PosSlider->setValue(WholeSeconds(position));
    if (!(player_.CurrentPosition().value_or(0.0) < duration))
        StopClick();
}

void PlaybackControls::SliderMouseDown()
{
    // The timer must not move the thumb while the user drags it.
    player_.StopMedia();
    widgets_.MTimer->stop();
}

void PlaybackControls::SliderScroll(int sliderValue)
{
    widgets_.Position->setText(PositionText(sliderValue, DurationSeconds()));
}

void PlaybackControls::SliderMouseUp()
{
    const int v = widgets_.PosSlider->value();
    player_.SeekTo(v / 3600, v / 60, v % 60, 0);
    player_.RunMedia();
    widgets_.MTimer->start();
}

bool PlaybackControls::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == widgets_.PosSlider && widgets_.PosSlider->isEnabled()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            SliderMouseDown();
            break;
        case QEvent::MouseButtonRelease:
            SliderMouseUp();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void PlaybackControls::ShowMessage(const QString &text)
{
    if (messageSink_) {
        messageSink_(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Velmora"), text, QMessageBox::Ok,
                    widgets_.Play->window());
    box.exec();
}

double PlaybackControls::DurationSeconds() const
{
    return player_.Duration().value_or(0.0);
}
