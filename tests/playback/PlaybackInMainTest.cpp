/*
 * Drives the Play and Stop buttons of a real main window and checks what the user would notice:
 * the seek slider, the position label, the position timer and the message boxes. initTestCase
 * fills a temporary folder with a tone and prepares a device profile. Each test then builds its
 * own window over that folder, with newWindow alone or with windowWithSelectedFile when a row has
 * to be selected. A click may raise a modal box, so a MessageBoxCatcher has to be running before
 * the click.
 */
#include "support/AudioKit.h"
#include "support/PanelControls.h"
#include "app/MainWindow.h"
#include "browser/LibraryBrowser.h"
#include "device/DeviceProfile.h"
#include "platform/LinuxPlatform.h"
#include "playback/QtMediaPlayer.h"

#include <QApplication>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <memory>

// The playback controls as the main window wires them: the browser's selected row, the real
// player, the real message box.
class PlaybackInMainTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    LinuxPlatform platform_;
    DeviceProfile profile_;
    QString mp3_;

    // Clicks OK on every message box that comes up and keeps what it said.
    struct MessageBoxCatcher {
        QTimer poll;
        QStringList seen;
        MessageBoxCatcher()
        {
            poll.setInterval(20);
            // A box shown with exec() runs its own event loop inside the click, so the test cannot
            // go on until the box closes. The timer still fires in that inner loop and dismisses
            // the box from there. The connection ends together with poll, so the captured this
            // cannot outlive the catcher.
            QObject::connect(&poll, &QTimer::timeout, [this] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box)
                    return;
                // Read before the click below, which closes the box.
                seen << box->windowTitle() + QLatin1Char('|') + box->text();
                box->button(QMessageBox::Ok)->click();
            });
            poll.start();
        }
    };

    // A window whose track list shows one entry for the file, selected and clicked.
    std::unique_ptr<MainWindow> windowWithSelectedFile(const QString &fileName)
    {
        auto window = newWindow();
        TrackInfo track;
        track.SetFileName(fileName);
        track.AlbumArtist = QStringLiteral("Artist");
        track.Album = QStringLiteral("Album");
        track.Title = QStringLiteral("Title");
        // The entry must be in Db before ShowAllMedia, so that row 0 exists when it is selected.
        // The file itself need not exist; the "missing mp3" row relies on that.
        window->Db.Add(std::move(track));
        window->show();
        window->Browser->ShowAllMedia();
        QTreeView *view = PanelControls::trackList(window.get());
        view->selectionModel()->setCurrentIndex(
            view->model()->index(0, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Changing the current index in code emits no clicked signal, so the click is reported to
        // the browser by hand.
        window->Browser->TrackClicked(0);
        return window;
    }

    // A window over the test's data folder with the test profile current.
    std::unique_ptr<MainWindow> newWindow()
    {
        auto window = std::make_unique<MainWindow>(dir_.path(), platform_.Services());
        window->session().profile.SetProfile(profile_);
        return window;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // Has to come before the first window, because setPath does not affect QSettings objects
        // that already exist. It keeps the tests away from the settings of the user who runs them.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
        profile_.Key = QStringLiteral("TST");
        profile_.Title = QStringLiteral("Test player");
        profile_.SetAExtensions({QStringLiteral("mp3"), QStringLiteral("wav")});

        mp3_ = dir_.filePath(QStringLiteral("tone.mp3"));
        QVERIFY2(AudioKit::makeMp3(mp3_, {.seconds = 3.0}), "lame failed");
        // Only the name differs, so the .wav row is refused for its ending and not for its
        // content.
        QVERIFY(QFile::copy(mp3_, dir_.filePath(QStringLiteral("tone.wav"))));
    }

    void playOfTheSelectedRow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("playable");
        QTest::addColumn<QString>("reason");

        // Without a sound device nothing plays, and the message says so.
        const bool sound = QtMediaPlayer::SystemHasAudioOutput();
        QTest::newRow("lame mp3") << "tone.mp3" << sound << "no audio output device";
        // This row and the next expect the same reason with or without a sound device, so these
        // two refusals have to win over the message about the missing device.
        QTest::newRow("missing mp3") << "gone.mp3" << false << "the file is missing";
        QTest::newRow("same audio named .wav")
            << "tone.wav" << false << "unsupported format (only MP3 files can be previewed)";
    }

    void playOfTheSelectedRow()
    {
        QFETCH(QString, name);
        QFETCH(bool, playable);
        QFETCH(QString, reason);

        auto window = windowWithSelectedFile(dir_.filePath(name));
        QPushButton *play = PanelControls::button(window.get(), "Play");
        const QTimer *timer = PanelControls::positionTimer(window.get());
        QVERIFY(play->isEnabled());
        MessageBoxCatcher boxes;
        QTest::mouseClick(play, Qt::LeftButton);
        // Lets events run for about five ticks of the 20 ms poll, so a box that appears only after
        // the click has returned is caught too.
        QTest::qWait(100);

        if (playable) {
            QVERIFY(boxes.seen.isEmpty());
            QVERIFY(timer->isActive());
            // The tone lasts 3 seconds and the slider counts whole seconds.
            QCOMPARE(PanelControls::seekSlider(window.get())->maximum(), 3);
            QTest::mouseClick(PanelControls::button(window.get(), "Stop"), Qt::LeftButton);
        } else {
            // Comparing the whole list also proves that exactly one box came up.
            QCOMPARE(boxes.seen, QStringList{QStringLiteral("Velmora|Playback error: ") + reason});
            QVERIFY(!timer->isActive());
        }
    }

    void playWithoutSelectedRowShowsNothing()
    {
        const auto owned = newWindow();
        MainWindow &window = *owned;
        window.show();
        MessageBoxCatcher boxes;
        // Emitted directly because a mouse click on a disabled button would do nothing; this way
        // the handler runs whatever state the button is in.
        emit PanelControls::button(&window, "Play")->clicked();
        QTest::qWait(100);
        QVERIFY(boxes.seen.isEmpty());
        QVERIFY(!PanelControls::positionTimer(&window)->isActive());
    }

    void stopClearsThePositionAndDisablesTheSlider()
    {
        const auto owned = newWindow();
        MainWindow &window = *owned;
        window.show();
        QLabel *position = PanelControls::positionLabel(&window);
        const QSlider *slider = PanelControls::seekSlider(&window);
        // Gives Stop something to clear; a label that was empty from the start would pass without
        // it.
        position->setText(QStringLiteral("1:00 / 2:00"));
        QTest::mouseClick(PanelControls::button(&window, "Stop"), Qt::LeftButton);
        QCOMPARE(position->text(), QString());
        QCOMPARE(slider->value(), 0);
        QVERIFY(!slider->isEnabled());
        QVERIFY(!PanelControls::positionTimer(&window)->isActive());
    }
};

QTEST_MAIN(PlaybackInMainTest)
#include "PlaybackInMainTest.moc"
