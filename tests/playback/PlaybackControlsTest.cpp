/*
 * Tests the play, stop and seek behaviour of the preview bar from the user's side. Each test
 * builds a Window, acts on its widgets or calls UpdatePlayPosition as a timer tick would, and then
 * compares the fake player's call list, the label, the slider and the timer. Time does not pass in
 * the fake: a test sets the position itself and then ticks. Where a test has a function of the
 * same name ending in _data, Qt Test runs it first and repeats the test for each row.
 */
#include "FakeMediaPlayer.h"
#include "playback/PlaybackControls.h"
#include "app/PreviewBar.h"
#include "support/PanelControls.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

// Lets std::optional<int> be used as a column type; the seekTo column needs it.
Q_DECLARE_METATYPE(std::optional<int>)

// The preview bar on a real window, driven by real clicks, keys and mouse presses, over a
// player that only records what it is told.
class PlaybackControlsTest : public QObject {
    Q_OBJECT

private:
    // The member order matters: the controls are built on the player, the bar on the controls, and
    // the widget pointers are looked up inside the finished bar, which keeps them. The lambdas
    // hold this, so a Window has to stay where it was built.
    struct Window {
        FakeMediaPlayer player;
        std::optional<QString> selected = QStringLiteral("/music/first.mp3");
        QStringList messages;
        // The selection is read through a function, so a test can change or clear selected between
        // two clicks.
        PlaybackControls controls{player, [this] { return selected; }};
        PreviewBar bar{controls};
        QPushButton *play = PanelControls::button(&bar, QStringLiteral("Play"));
        QPushButton *stop = PanelControls::button(&bar, QStringLiteral("Stop"));
        QLabel *position = PanelControls::positionLabel(&bar);
        QSlider *slider = PanelControls::seekSlider(&bar);
        QTimer *timer = PanelControls::positionTimer(&bar);

        Window()
        {
            slider->setMinimumWidth(300);
            controls.SetMessageSink([this](const QString &text) { messages << text; });
            bar.show();
        }

        // Starts a file playing with the given duration and forgets the calls made so far.
        void startPlaying(double duration)
        {
            // Set before the click, because OpenMedia copies it into duration when the file opens.
            // The calls of this first start are then dropped, so a test sees just what follows.
            player.mediaDuration = duration;
            QTest::mouseClick(play, Qt::LeftButton);
            player.calls.clear();
        }
        QPoint sliderMiddle() const { return slider->rect().center(); }
    };

private slots:
    void playOpensTheSelectedFileAndStartsFromTheBeginning_data();
    void playOpensTheSelectedFileAndStartsFromTheBeginning();
    void playWithoutSelectedEntryOnlyStops();
    void playOfAFileThatCannotOpenShowsTheErrorAndLeavesNothingPlaying();
    void tickFollowsThePositionAndStopsAtTheEnd_data();
    void tickFollowsThePositionAndStopsAtTheEnd();
    void endOfFileStopsOnTheNextTimerTick();
    void stopClearsLabelAndDisablesSlider();
    void sliderPressStopsAndReleaseSeeksAndResumes_data();
    void sliderPressStopsAndReleaseSeeksAndResumes();
    void keyboardMoveOnlyRelabels_data();
    void keyboardMoveOnlyRelabels();
};

void PlaybackControlsTest::playOpensTheSelectedFileAndStartsFromTheBeginning_data()
{
    QTest::addColumn<double>("duration");
    QTest::addColumn<bool>("alreadyPlaying");
    QTest::addColumn<int>("sliderMaximum");
    QTest::addColumn<QString>("label");

    // Seconds are cut off, not rounded: 200.9 gives a maximum of 200 and the label 3:20. Minutes
    // run past 60 with no hours field, so 3725 is 62 * 60 + 5, or 62:05.
    QTest::newRow("first play") << 200.9 << false << 200 << "0:00 / 3:20";
    QTest::newRow("over an hour shows minutes") << 3725.4 << false << 3725 << "0:00 / 62:05";
    QTest::newRow("replaces a playing file") << 61.0 << true << 61 << "0:00 / 1:01";
}

void PlaybackControlsTest::playOpensTheSelectedFileAndStartsFromTheBeginning()
{
    QFETCH(double, duration);
    QFETCH(bool, alreadyPlaying);
    QFETCH(int, sliderMaximum);
    QFETCH(QString, label);

    Window w;
    // The first file gets another length and a position well inside it, so anything left over from
    // it would show in the slider or the label.
    if (alreadyPlaying) {
        w.startPlaying(500.0);
        w.player.position = 123.0;
        w.selected = QStringLiteral("/music/second.mp3");
    }
    // Has to follow startPlaying, which writes its own value to the same field.
    w.player.mediaDuration = duration;
    QTest::mouseClick(w.play, Qt::LeftButton);

    // The old file stops before the new one opens; the seek to 0 is refused, so no position is
    // set; the new file plays.
    const QStringList expected{QStringLiteral("StopMedia"),
                               QStringLiteral("OpenMedia %1").arg(*w.selected),
                               QStringLiteral("SetVolume 100"), QStringLiteral("SetBalance 0"),
                               QStringLiteral("SetRate 100"), QStringLiteral("RunMedia")};
    // The whole list is compared, so an extra call or a changed order fails as well.
    QCOMPARE(w.player.calls, expected);
    QVERIFY(w.player.running);
    QCOMPARE(w.slider->maximum(), sliderMaximum);
    QCOMPARE(w.slider->value(), 0);
    QVERIFY(w.slider->isEnabled());
    QVERIFY(w.timer->isActive());
    QCOMPARE(w.timer->interval(), 500);
    QCOMPARE(w.position->text(), label);
    QVERIFY(w.messages.isEmpty());
}

void PlaybackControlsTest::playWithoutSelectedEntryOnlyStops()
{
    Window w;
    w.startPlaying(200.0);
    w.player.position = 42.0;
    // Puts 0:42 on the label, so the check further down can tell an untouched label from a reset
    // one.
    w.controls.UpdatePlayPosition();
    w.selected.reset();

    QTest::mouseClick(w.play, Qt::LeftButton);

    // The stop comes before the selection is looked at, so a click on Play with nothing selected
    // still ends the playing file.
    QCOMPARE(w.player.calls, QStringList{QStringLiteral("StopMedia")});
    QVERIFY(!w.player.running);
    QVERIFY(w.messages.isEmpty());
    // Nothing else changes: the label and the timer stay as they were.
    QCOMPARE(w.position->text(), QStringLiteral("0:42 / 3:20"));
    QVERIFY(w.timer->isActive());
}

void PlaybackControlsTest::playOfAFileThatCannotOpenShowsTheErrorAndLeavesNothingPlaying()
{
    Window w;
    w.startPlaying(200.0);
    w.selected = QStringLiteral("/music/broken.mp3");
    w.player.openSucceeds = false;

    QTest::mouseClick(w.play, Qt::LeftButton);

    QCOMPARE(w.messages, QStringList{QStringLiteral("Playback error: no audio output device")});
    const QStringList expected{QStringLiteral("StopMedia"),
                               QStringLiteral("OpenMedia /music/broken.mp3")};
    // The old file is stopped before the open is tried, and after the failure neither the volume
    // nor RunMedia is sent.
    QCOMPARE(w.player.calls, expected);
    QVERIFY(!w.player.running);
    // The slider keeps the range of the first file, 200 seconds, since the broken one has no
    // length to give.
    QCOMPARE(w.slider->maximum(), 200);
}

void PlaybackControlsTest::tickFollowsThePositionAndStopsAtTheEnd_data()
{
    QTest::addColumn<double>("duration");
    QTest::addColumn<double>("position");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("sliderValue");
    QTest::addColumn<bool>("stops");

    QTest::newRow("playing") << 200.9 << 12.7 << "0:12 / 3:20" << 12 << false;
    // 199.99 is cut to 199 and shown as 3:19; playback goes on because the comparison with the end
    // uses the exact position.
    QTest::newRow("just before the end") << 200.0 << 199.99 << "3:19 / 3:20" << 199 << false;
    QTest::newRow("past an hour") << 3725.4 << 3700.2 << "61:40 / 62:05" << 3700 << false;
    QTest::newRow("at the end") << 200.0 << 200.0 << "" << 0 << true;
    // A position past the end must stop playback too, so the check cannot be for equality alone.
    QTest::newRow("beyond the end") << 200.0 << 250.0 << "" << 0 << true;
}

void PlaybackControlsTest::tickFollowsThePositionAndStopsAtTheEnd()
{
    QFETCH(double, duration);
    QFETCH(double, position);
    QFETCH(QString, label);
    QFETCH(int, sliderValue);
    QFETCH(bool, stops);

    Window w;
    w.startPlaying(duration);
    w.player.position = position;

    // Called directly, so the test need not wait for the 500 ms timer.
    w.controls.UpdatePlayPosition();

    QCOMPARE(w.position->text(), label);
    QCOMPARE(w.slider->value(), sliderValue);
    QCOMPARE(w.slider->isEnabled(), !stops);
    QCOMPARE(w.timer->isActive(), !stops);
    // Stopping at the end happens exactly once, and not at all while the file still plays.
    QCOMPARE(w.player.callsNamed(QStringLiteral("StopMedia")).size(), stops ? 1 : 0);
}

void PlaybackControlsTest::endOfFileStopsOnTheNextTimerTick()
{
    Window w;
    w.startPlaying(200.0);
    w.player.position = 200.0;

    // Here the real timer has to fire and lead to the stop; 3 seconds leave room for several ticks
    // of 500 ms on a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(!w.timer->isActive(), 3000);
    QCOMPARE(w.position->text(), QString());
    QCOMPARE(w.slider->value(), 0);
    QVERIFY(!w.slider->isEnabled());
    QVERIFY(!w.player.running);
}

void PlaybackControlsTest::stopClearsLabelAndDisablesSlider()
{
    Window w;
    w.startPlaying(200.0);
    w.player.position = 80.0;
    w.controls.UpdatePlayPosition();
    // Makes sure the slider has really left 0, or the reset checked below would prove nothing.
    QCOMPARE(w.slider->value(), 80);

    QTest::mouseClick(w.stop, Qt::LeftButton);

    QCOMPARE(w.player.calls, QStringList{QStringLiteral("StopMedia")});
    QVERIFY(!w.player.running);
    QCOMPARE(w.position->text(), QString());
    QCOMPARE(w.slider->value(), 0);
    QVERIFY(!w.slider->isEnabled());
    QVERIFY(!w.timer->isActive());
}

void PlaybackControlsTest::sliderPressStopsAndReleaseSeeksAndResumes_data()
{
    QTest::addColumn<double>("duration");
    QTest::addColumn<int>("releaseAt");
    QTest::addColumn<QString>("dragLabel");
    // An empty value means that no SetCurrentPosition call is expected.
    QTest::addColumn<std::optional<int>>("seekTo");

    QTest::newRow("middle") << 200.5 << 73 << "1:13 / 3:20" << std::optional<int>(73);
    QTest::newRow("past an hour") << 3725.4 << 3700 << "61:40 / 62:05" << std::optional<int>(3700);
    // A seek to 0 or to the stop time is refused; the file then resumes from the beginning.
    QTest::newRow("at the start") << 200.5 << 0 << "0:00 / 3:20" << std::optional<int>();
    // The slider's maximum is the length in whole seconds. With 200.0 the last place equals the
    // stop time and the seek is refused; with 200.5 it would still lie half a second before it.
    QTest::newRow("at the maximum of a whole-second file")
        << 200.0 << 200 << "3:20 / 3:20" << std::optional<int>();
}

void PlaybackControlsTest::sliderPressStopsAndReleaseSeeksAndResumes()
{
    QFETCH(double, duration);
    QFETCH(int, releaseAt);
    QFETCH(QString, dragLabel);
    QFETCH(std::optional<int>, seekTo);

    Window w;
    w.startPlaying(duration);
    w.player.position = 50.0;
    w.controls.UpdatePlayPosition();
    // The list is emptied after the tick, so the next comparison covers the mouse press alone.
    w.player.calls.clear();

    QTest::mousePress(w.slider, Qt::LeftButton, {}, w.sliderMiddle());
    // Playback and timer both halt on the press; a tick during the drag would pull the thumb back
    // from the user's hand.
    QCOMPARE(w.player.calls, QStringList{QStringLiteral("StopMedia")});
    QVERIFY(!w.player.running);
    QVERIFY(!w.timer->isActive());

    // Dragging: the thumb moves and the label follows it.
    w.slider->setSliderPosition(releaseAt);
    QCOMPARE(w.position->text(), dragLabel);

    // Sent where the press was, with no mouse move between, so the thumb keeps the second set
    // above and the result does not depend on pixels.
    QTest::mouseRelease(w.slider, Qt::LeftButton, {}, w.sliderMiddle());
    QStringList expected{QStringLiteral("StopMedia")};
    if (seekTo)
        expected << QStringLiteral("SetCurrentPosition %1").arg(*seekTo);
    expected << QStringLiteral("RunMedia");
    QCOMPARE(w.player.calls, expected);
    // With the seek refused the position is 0, because StopMedia rewound the fake on the press.
    // The -1 would show up if there were no position at all.
    QCOMPARE(w.player.position.value_or(-1), seekTo.value_or(0));
    QVERIFY(w.player.running);
    QVERIFY(w.timer->isActive());
}

void PlaybackControlsTest::keyboardMoveOnlyRelabels_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("label");

    // The slider stands at 30 of 200 when the key is pressed.
    QTest::newRow("right") << int(Qt::Key_Right) << "0:31 / 3:20";
    QTest::newRow("left") << int(Qt::Key_Left) << "0:29 / 3:20";
    // 30 plus the page step of 10 that the test sets.
    QTest::newRow("page up") << int(Qt::Key_PageUp) << "0:40 / 3:20";
    QTest::newRow("end") << int(Qt::Key_End) << "3:20 / 3:20";
    QTest::newRow("home") << int(Qt::Key_Home) << "0:00 / 3:20";
}

void PlaybackControlsTest::keyboardMoveOnlyRelabels()
{
    QFETCH(int, key);
    QFETCH(QString, label);

    Window w;
    w.startPlaying(200.0);
    // Set here so that the page up row does not rest on the bar's own page step.
    w.slider->setPageStep(10);
    // Cut to 30, the place from which each key in the table starts.
    w.player.position = 30.4;
    w.controls.UpdatePlayPosition();
    w.player.calls.clear();

    w.slider->setFocus();
    QTest::keyClick(w.slider, static_cast<Qt::Key>(key));

    QCOMPARE(w.position->text(), label);
    // A key moves the thumb and the label without stopping, seeking or restarting the player; only
    // the mouse press and release do that.
    QVERIFY(w.player.calls.isEmpty());
    QVERIFY(w.player.running);
    QVERIFY(w.timer->isActive());

    // The next tick puts the thumb back at the playing position.
    w.player.position = 30.9;
    w.controls.UpdatePlayPosition();
    // 30.9 is still cut to 30, so the thumb leaves the place the key gave it and follows the
    // player again.
    QCOMPARE(w.slider->value(), 30);
    QCOMPARE(w.position->text(), QStringLiteral("0:30 / 3:20"));
    QVERIFY(w.player.calls.isEmpty());
}

// Supplies a main with a QApplication, which the widgets need. The .moc file is included after it
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(PlaybackControlsTest)
#include "PlaybackControlsTest.moc"
