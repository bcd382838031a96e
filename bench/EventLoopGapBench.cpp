// How responsive the main window stays while the library works: the longest time the event
// loop goes unserved (no timer, click or paint can run) during the start-up's load and check
// of the library (up to every size known), during its scan of the media folders, while Add
// All >> puts the whole library in the mobile library, and during a sync of it to a player. A
// 1 ms timer marks every turn of the loop; the long work runs as jobs off this thread and
// reports here.
//   VELMORA_HOME=DIR XDG_CONFIG_HOME=CFG event_loop_gap_bench
// DIR holds MediaFolders.txt naming the corpus, CFG the settings (RemoteProfile and RemoteDrive,
// a mounted player with room for the corpus). bench/gap-bench.sh sets all of this up.
#include "app/MainWindow.h"
#include "platform/LinuxPlatform.h"
#include "session/DataFolder.h"
#include "sync/MobileController.h"
#include "sync/MobileLibrary.h"
#include "app/SyncWindow.h"
#include "support/PanelControls.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <vector>

namespace {

// The gaps between consecutive turns of the event loop, longest first on report, and what the
// window showed on both sides of the longest one (where the time went).
class GapWatch {
public:
    explicit GapWatch(std::function<QString()> context) : context_(std::move(context))
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { turn(); });
    }

    void start(const char *phase)
    {
        phase_ = phase;
        gaps_.clear();
        longest_ = 0;
        lastContext_ = context_();
        clock_.start();
        last_ = 0;
        timer_.start();
    }

    // Stops and prints the phase's figures: the longest gaps, and how many passed 100 ms.
    void report()
    {
        turn();
        timer_.stop();
        const double seconds = static_cast<double>(clock_.nsecsElapsed()) / 1e9;
        std::sort(gaps_.begin(), gaps_.end(), std::greater<>());
        const auto over = std::count_if(gaps_.begin(), gaps_.end(), [](qint64 ns) { return ns > 100000000; });
        std::printf("%-5s %7.2f s, %zu turns of the loop, longest gaps (ms):", phase_, seconds, gaps_.size());
        for (size_t i = 0; i < std::min<size_t>(5, gaps_.size()); ++i)
            std::printf(" %.1f", static_cast<double>(gaps_[i]) / 1e6);
        std::printf("; over 100 ms: %lld\n", static_cast<long long>(over));
        std::printf("      longest gap from [%s] to [%s]\n", qPrintable(longestFrom_), qPrintable(longestTo_));
        std::fflush(stdout);
    }

private:
    void turn()
    {
        const qint64 now = clock_.nsecsElapsed();
        const QString context = context_();
        if (now - last_ > longest_) {
            longest_ = now - last_;
            longestFrom_ = lastContext_;
            longestTo_ = context;
        }
        gaps_.push_back(now - last_);
        last_ = now;
        lastContext_ = context;
    }

    std::function<QString()> context_;
    QString lastContext_;
    qint64 longest_ = 0;
    QString longestFrom_;
    QString longestTo_;

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    const char *phase_ = "";
    std::vector<qint64> gaps_;
};

} // namespace

int main(int argc, char *argv[])
{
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
    // No question for a new card, no message box at the end of the sync.
    window.mobile().SetCardQuestion([] { return false; });
    SyncWindow &sync = *window.findChild<SyncWindow *>();
    sync.showMessage = [](QWidget *, const SyncMessage &) {};
    window.mobile().showMessage = [](const QString &) {};

    // The scan's progress bar and the library size, the sync's step and percentage.
    const QProgressBar &progress = *PanelControls::progressBar(&window);
    GapWatch watch([&window, &sync, &progress] {
        return QStringLiteral("entries %1, folders %2/%3, sync step \"%4\" %5")
            .arg(window.Db.Count())
            .arg(progress.value())
            .arg(progress.maximum())
            .arg(sync.stepLabel->text(), sync.percentLabel->text());
    });
    // The start-up's jobs report to this thread's event loop: it runs until each phase ends.
    const auto runUntil = [](const std::function<bool()> &done) {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        poll.start(1);
        loop.exec();
    };
    bool sizesKnown = false;
    QObject::connect(&window.Db, &LibraryStore::sizesKnown, [&sizesKnown] { sizesKnown = true; });
    watch.start("load");
    if (!window.Startup()) {
        std::fprintf(stderr, "start-up ended early (no profile chosen?)\n");
        return 1;
    }
    // An empty library has no sizes to ask.
    runUntil([&] { return sizesKnown || window.StartupDone(); });
    watch.report();
    watch.start("scan");
    runUntil([&] { return window.StartupDone(); });
    watch.report();
    std::printf("library: %lld entries\n", static_cast<long long>(window.Db.Count()));

    // Add All >> on the whole library is one click too.
    watch.start("add");
    {
        QEventLoop added;
        QObject::connect(&window.mobile(), &MobileController::addEnded, &added, &QEventLoop::quit);
        window.mobile().AddAll();
        if (window.mobile().Adding())
            added.exec();
    }
    watch.report();
    watch.start("sync");
    {
        QEventLoop synced;
        QObject::connect(&window.mobile(), &MobileController::syncEnded, &synced, &QEventLoop::quit);
        window.mobile().SyncIt();
        if (window.mobile().SyncRunning())
            synced.exec();
    }
    watch.report();
    std::printf("sync: %s\n", qPrintable(window.mobile().LastSync().Message.Text));
    return 0;
}
