// The window's start-up as a whole process, up to the first paint of a filled track view
// that shows every entry's size. It starts the program as app/main.cpp does, watches the
// track view, and at the first paint after the start-up check has asked every file its size
// (the library's sizesKnown) that shows at least ROWS rows prints the wall clock time (ns
// since the epoch) and ends at once: what follows (rescan, teardown) is not part of this
// figure. A view that never fills ends the process after ten minutes (SIGALRM).
//   VELMORA_HOME=DIR gui_startup_bench ROWS
// --scanned prints the wall clock at the end of the start-up's scan instead, when the library
// holds ROWS entries and the track list shows them. --synced then clicks Sync It and prints the wall clock and the process's
// CPU time as the sync starts ("sync-start") and as it ends ("synced"), with the sync's
// message; the player is the one the settings name (XDG_CONFIG_HOME). --synced-late clicks it
// once the start-up's check is too old for the sync to take its answers (SyncEngine), so that
// the sync asks every file again, as it does for a user who browses before syncing.
//   VELMORA_HOME=DIR gui_startup_bench [--scanned|--synced|--synced-late] ROWS
#include "app/MainWindow.h"
#include "platform/LinuxPlatform.h"
#include "support/PanelControls.h"
#include "session/DataFolder.h"
#include "sync/MobileController.h"
#include "sync/SyncEngine.h"
#include "app/SyncWindow.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

constexpr unsigned kGiveUpSeconds = 600;

long long wallNs()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

long long cpuNs()
{
    timespec used {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<long long>(used.tv_sec) * 1000000000LL + used.tv_nsec;
}

// No question for a new card (the start-up asks it when it finds the player), no message box
// at the end of the sync.
void answerQuietly(MainWindow &window)
{
    window.mobile().SetCardQuestion([] { return false; });
    window.mobile().showMessage = [](const QString &) {};
    window.findChild<SyncWindow *>()->showMessage = [](QWidget *, const SyncMessage &) {};
}

// Clicks Sync It and ends the process when the sync has ended.
void syncAndExit(MainWindow &window)
{
    MobileController &mobile = window.mobile();
    QObject::connect(&mobile, &MobileController::syncEnded, [&mobile] {
        std::printf("synced %lld %lld\n%s\n", wallNs(), cpuNs(), qPrintable(mobile.LastSync().Message.Text));
        std::fflush(stdout);
        std::_Exit(0);
    });
    std::printf("sync-start %lld %lld\n", wallNs(), cpuNs());
    std::fflush(stdout);
    mobile.SyncIt();
}

// Ends the process after the first paint of the track view with enough rows.
class FilledViewWatch : public QObject {
public:
    FilledViewWatch(QTreeView &view, qint64 rows) : view_(view), rows_(rows) {}

    // Every entry's size is known: the next filled paint shows them.
    void SizesKnown()
    {
        sizesKnown_ = true;
        view_.viewport()->update();
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || painted_ || !sizesKnown_ || !view_.model()
            || view_.model()->rowCount() < rows_)
            return false;
        painted_ = true;
        // Once this paint has finished and reached the screen.
        QTimer::singleShot(0, this, [this] {
            std::printf("filled %lld rows %d\n", wallNs(), view_.model()->rowCount());
            std::fflush(stdout);
            std::_Exit(0);
        });
        return false;
    }

private:
    QTreeView &view_;
    const qint64 rows_;
    bool sizesKnown_ = false;
    bool painted_ = false;
};

} // namespace

int main(int argc, char *argv[])
{
    const bool late = argc == 3 && std::strcmp(argv[1], "--synced-late") == 0;
    const bool synced = late || (argc == 3 && std::strcmp(argv[1], "--synced") == 0);
    const bool scanned = synced || (argc == 3 && std::strcmp(argv[1], "--scanned") == 0);
    if (argc != 2 && !scanned) {
        std::fprintf(stderr, "usage: VELMORA_HOME=DIR gui_startup_bench [--scanned|--synced|--synced-late] ROWS\n");
        return 2;
    }
    alarm(kGiveUpSeconds);
    const qint64 rows = std::atoll(argv[argc - 1]);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setOrganizationName(QStringLiteral("Quarnell Inc"));
    QApplication::setQuitOnLastWindowClosed(false);

    const QString dataFolder = DataFolder::Prepare();
    if (dataFolder.isEmpty()) {
        std::fprintf(stderr, "the data folder cannot be created\n");
        return 1;
    }
    LinuxPlatform platform;
    MainWindow window(dataFolder, platform.Services());
    QTreeView *tracks = PanelControls::trackList(&window);
    FilledViewWatch watch(*tracks, rows);
    if (!scanned)
        tracks->viewport()->installEventFilter(&watch);
    // The end of the start-up's scan, looked for every millisecond.
    QTimer scanEnd;
    scanEnd.setInterval(1);
    QObject::connect(&scanEnd, &QTimer::timeout, [&window, &scanEnd, tracks, rows, synced, late] {
        // The scan is over for the user once the track list shows what it added.
        if (!window.StartupDone() || (window.Db.Count() == rows && tracks->model()->rowCount() < rows))
            return;
        if (synced) {
            scanEnd.stop();
            const auto wait = late ? SyncEngine::kCheckedTimesFresh + std::chrono::seconds(1) : std::chrono::seconds(0);
            QTimer::singleShot(wait, &window, [&window] { syncAndExit(window); });
            return;
        }
        std::printf("scanned %lld entries %lld\n", wallNs(), static_cast<long long>(window.Db.Count()));
        std::fflush(stdout);
        std::_Exit(window.Db.Count() == rows ? 0 : 1);
    });
    if (scanned)
        scanEnd.start();
    if (synced)
        answerQuietly(window);
    QObject::connect(&window.Db, &LibraryStore::sizesKnown, &watch, [&watch] { watch.SizesKnown(); });
    if (!window.Startup()) {
        std::fprintf(stderr, "start-up ended early (no profile chosen?)\n");
        return 1;
    }
    return app.exec();
}
