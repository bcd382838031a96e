/*
 * Builds the preview's row of controls and wires it both ways to the playback controls: clicks,
 * timer ticks and slider moves go in, while the text, length, place and enabled state come back as
 * signals. The widgets must exist before the wiring, since connectTo uses the pointers that build
 * sets. Mouse presses and releases on the slider are picked up by an event filter and sent on as
 * seekPressed and seekReleased; keys and the wheel arrive through actionTriggered alone.
 */
#include "PreviewBar.h"

#include "playback/PlaybackControls.h"
#include "widgets/PanelButton.h"

#include <QAbstractSlider>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

PreviewBar::PreviewBar(PlaybackControls &controls, QWidget *parent) : QWidget(parent)
{
    build();
    connectTo(controls);
}

void PreviewBar::build()
{
    play_ = makePanelButton(this, QStringLiteral("Play"));
    position_ = new QLabel(QStringLiteral("(Position)"), this);
    position_->setAccessibleName(QStringLiteral("Position"));
    // Room for a long preview ("62:05 / 62:05") so the row does not shift while it plays.
    position_->setMinimumWidth(position_->fontMetrics().horizontalAdvance(QStringLiteral("000:00 / 000:00")));
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setAccessibleName(QStringLiteral("Seek"));
    slider_->setMinimum(0);
    stop_ = makePanelButton(this, QStringLiteral("Stop"));
    sameWidth({play_, stop_});
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("positionTimer"));
    timer_->setInterval(PlaybackControls::TimerIntervalMs);

    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(position_);
    column->addWidget(slider_);
    auto *row = new QHBoxLayout(this);
    // Laid out as part of the library panel's button row it sits in, with the 4 pixels that
    // row keeps between its buttons.
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(play_, 0, Qt::AlignTop);
    row->addLayout(column);
    row->addWidget(stop_, 0, Qt::AlignTop);
    // The filter sees a press before the slider acts on it, so seekPressed goes out ahead of any
    // actionTriggered that the same press causes.
    slider_->installEventFilter(this);
}

void PreviewBar::connectTo(PlaybackControls &controls)
{
    connect(play_, &QPushButton::clicked, &controls, &PlaybackControls::PlayClick);
    connect(stop_, &QPushButton::clicked, &controls, &PlaybackControls::StopClick);
    connect(timer_, &QTimer::timeout, &controls, &PlaybackControls::UpdatePlayPosition);
    // actionTriggered comes from user moves only (drag, keys, wheel), never from setValue;
    // the thumb's new place is already in sliderPosition at that point.
    connect(slider_, &QAbstractSlider::actionTriggered, &controls,
            [this, &controls] { controls.SliderScroll(slider_->sliderPosition()); });
    connect(this, &PreviewBar::seekPressed, &controls, &PlaybackControls::SliderMouseDown);
    connect(this, &PreviewBar::seekReleased, &controls, &PlaybackControls::SliderMouseUp);

    connect(&controls, &PlaybackControls::positionTextChanged, position_, &QLabel::setText);
    // Lowering the maximum below the current value pulls the value down too, so the thumb stays in
    // range when a shorter file follows a longer one.
    connect(&controls, &PlaybackControls::lengthChanged, slider_, &QSlider::setMaximum);
    connect(&controls, &PlaybackControls::placeChanged, slider_, &QSlider::setValue);
    connect(&controls, &PlaybackControls::seekingEnabledChanged, slider_, &QSlider::setEnabled);
    connect(&controls, &PlaybackControls::timerRunningChanged, timer_, [this](bool running) {
        if (running)
            timer_->start();
        else
            timer_->stop();
    });
    // The callback is handed to the controls and may be called after the bar is gone. The QPointer
    // is null by then, and the box opens without a parent instead of using a dangling pointer.
    controls.SetMessageSink([bar = QPointer<PreviewBar>(this)](const QString &text) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Velmora"), text, QMessageBox::Ok,
                        bar ? bar->window() : nullptr);
        box.exec();
    });
}

void PreviewBar::SetPlayEnabled(bool enabled)
{
    play_->setEnabled(enabled);
}

void PreviewBar::ClearPosition()
{
    position_->clear();
}

bool PreviewBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == slider_ && slider_->isEnabled()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        // Qt sends a double click in place of the second press, so without this case the second
        // release would have no seekPressed before it.
        case QEvent::MouseButtonDblClick:
            emit seekPressed();
            break;
        case QEvent::MouseButtonRelease:
            // The slider tracks by default, so value() already follows the thumb during a drag,
            // even though the slider has not yet handled this release.
            emit seekReleased(slider_->value());
            break;
        default:
            break;
        }
    }
    // The event is passed on rather than consumed, so the slider still moves as usual.
    return QWidget::eventFilter(watched, event);
}
