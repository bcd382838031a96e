// Times the library views on a library of N entries (100,000 unless --entries N): from
// PopulateArtists through the "(ALL MEDIA)" click to a filled, sorted track list, a click on
// one album artist, the track view's keyboard search key by key and a re-sort on the edit
// key; next to the same fill done the plain way (a QTreeWidget item per row, sorted by the
// widget; --no-reference leaves it out). With --startup it also starts the program on such a
// library (Db.txt over empty files) and times start-up to the visible main window.
#include "app/MainWindow.h"
#include "browser/LibraryBrowser.h"
#include "browser/TrackRows.h"
#include "library/LibraryStore.h"
#include "platform/LinuxPlatform.h"
#include "sync/MobileController.h"
#include "sync/MobileLibrary.h"
#include "support/PanelControls.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <ctime>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// With the default 100,000 entries each album artist gets 49 or 50 of them, since 100000 / 2003 is
// about 49.9.
constexpr int kAlbumArtists = 2003;

// The key and the extension lists match the Profiles.txt line that benchStartup writes, so both
// benchmarks describe the same player. The lists must cover the .mp3 and .avi names entryText
// makes, because referenceFillMs skips entries whose type the profile does not support.
DeviceProfile benchProfile()
{
    DeviceProfile profile;
    profile.Key = QStringLiteral("BEN");
    profile.Title = QStringLiteral("Bench player");
    profile.SetAExtensions({QStringLiteral("mp3"), QStringLiteral("wma")});
    profile.SetVExtensions({QStringLiteral("avi"), QStringLiteral("mp4")});
    return profile;
}

// Entry i of the library, in an order unlike the sorted one (as a scan finds files).
struct EntryText {
    QString file, albumArtist, album, artist, title, track;
};

EntryText entryText(qint64 i, qint64 entries, const QString &folder)
{
    // The multiplication scatters neighbouring i: with 100,000 entries, i = 1 gives 7919 and i =
    // 13 gives 102947 % 100000 = 2947. As 7919 is prime, each n turns up exactly once unless the
    // entry count is a multiple of 7919, in which case numbers repeat.
    const qint64 n = (i * 7919) % entries;
    EntryText e;
    // One number in twenty becomes a video, with the album artist left empty.
    if (n % 20 == 19) {
        e.file = QStringLiteral("%1/video/show%2.avi").arg(folder).arg(n);
        e.album = e.artist = QStringLiteral("(Video)");
        e.title = QStringLiteral("show%1.avi").arg(n);
        e.track = QStringLiteral("0");
        return e;
    }
    // The divisors nest so that one artist's entries spread over five albums, and the track number
    // rises once per round of albums. For n = 12345 this gives Album Artist 327, Performer 341,
    // Album 1 (12345 / 2003 = 6, 6 % 5 = 1) and track 2 (12345 / 10015 = 1, plus 1).
    e.albumArtist = QStringLiteral("Album Artist %1").arg(n % kAlbumArtists);
    e.artist = QStringLiteral("Performer %1").arg(n % 3001);
    e.album = QStringLiteral("Album %1").arg((n / kAlbumArtists) % 5);
    e.track = QString::number((n / (kAlbumArtists * 5)) % 20 + 1);
    e.title = QStringLiteral("Title %1").arg(n);
    e.file = QStringLiteral("%1/a%2/%3.mp3").arg(folder).arg(n % kAlbumArtists).arg(n);
    return e;
}

// The paths under /bench are plain text here: no files are created for them, unlike in
// benchStartup.
void fillLibrary(LibraryStore &db, qint64 entries)
{
    for (qint64 i = 0; i < entries; ++i) {
        const EntryText e = entryText(i, entries, QStringLiteral("/bench"));
        TrackInfo track;
        track.SetFileName(e.file);
        track.AlbumArtist = e.albumArtist;
        track.Album = e.album;
        track.Artist = e.artist;
        track.Title = e.title;
        track.Genre = QStringLiteral("Rock");
        track.SetTrackNo(e.track);
        track.SetDiscNo(QStringLiteral("1"));
        track.FileSize = 3000000 + i;
        // File numbers start at 1 and follow the order of adding, as in the last field of the
        // Db.txt lines benchStartup writes.
        track.SetFilenum(i + 1);
        db.Add(std::move(track));
    }
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// CPU time of this thread: the figure that holds when other work shares the machine.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Wall and CPU time of one call.
struct Timing {
    double wall = 0;
    double cpu = 0;
};

// The CPU clock is read first and last, so its span encloses the wall clock's; the braces
// guarantee that the wall time is taken before the second CPU reading. Work that the call hands to
// other threads shows up in the wall time at most, never in the CPU time.
template <typename F>
Timing timed(F &&work)
{
    QElapsedTimer timer;
    const double cpu = threadCpuMs();
    timer.start();
    work();
    return {msSince(timer), threadCpuMs() - cpu};
}

// Takes a copy because sorting reorders it, and needs at least one value. With an even count it
// picks the upper of the two middle values: for two values that is the larger one.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A ratio below 1 means that our time is the shorter one.
void report(const char *what, double ours, const char *reference, double theirs)
{
    std::printf("%-46s %9.1f ms   %s %9.1f ms   ratio %.2f\n", what, ours, reference, theirs,
                ours / theirs);
}

// The plain way: one QTreeWidgetItem per row with its nine texts, sorted by the widget.
double referenceFillMs(const LibraryStore &db, const ActiveProfile &profile)
{
    QTreeWidget tree;
    tree.setColumnCount(TrackRow::ColumnCount);
    tree.show();
    // The clock starts once the empty widget is shown, so creating the window is not counted.
    QElapsedTimer timer;
    timer.start();
    QList<QTreeWidgetItem *> items;
    items.reserve(static_cast<qsizetype>(db.Count()));
    TrackRows rows;
    for (const TrackInfo &track : db) {
        if (profile.TypeOf(track) == MediaType::Unsupported)
            continue;
        const TrackRow row = rows.Make(track);
        QStringList texts;
        for (int column = 0; column < TrackRow::ColumnCount; ++column)
            texts << rows.Text(row, column, &track);
        // The item has no parent yet; addTopLevelItems below hands it to the tree, which deletes
        // it.
        items.append(new QTreeWidgetItem(texts));
    }
    tree.addTopLevelItems(items);
    tree.sortItems(TrackRow::TrkSort, Qt::AscendingOrder);
    // Events the fill has queued, such as layout and repaint, are handled before the clock is read
    // and so count in the result.
    QCoreApplication::processEvents();
    return msSince(timer);
}

// Wall and CPU medians are worked out separately, so the pair returned may come from two different
// runs.
Timing medianOf(std::vector<Timing> runs)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    for (const Timing &t : runs) {
        wall.push_back(t.wall);
        cpu.push_back(t.cpu);
    }
    return {median(wall), median(cpu)};
}

// The ratio sets CPU time, not wall time, against the target, so that other load on the machine
// disturbs it less: 150 ms wall and 120 ms CPU against a target of 300 ms print 0.40.
void reportTiming(const char *what, Timing ours, double target)
{
    std::printf("%-46s %9.1f ms wall %9.1f ms cpu   target %6.0f ms   ratio %.2f\n", what, ours.wall,
                ours.cpu, target, ours.cpu / target);
}

struct Options {
    qint64 entries = 100000;
    bool startup = false;
    bool reference = true;
};

// Typing into the track view: each key is one keyboardSearch (the view's type-ahead) and the
// repaint it causes. The search runs in the column of the current cell, from the current row.
void typeKeys(QTreeView &view, int column, const QString &keys, std::vector<Timing> &perKey)
{
    // Each typing starts from the first row, so the result does not depend on where the previous
    // one ended.
    view.setCurrentIndex(view.model()->index(0, column));
    QCoreApplication::processEvents();
    // A fresh search: the keys typed before are forgotten.
    view.keyboardSearch(QString());
    for (const QChar key : keys) {
        // The timings are appended, so the caller passes an empty vector for each typing.
        perKey.push_back(timed([&] {
            view.keyboardSearch(QString(key));
            QCoreApplication::processEvents();
        }));
    }
}

// Expects the full track list to be in the view already; benchViews calls ShowAllMedia just
// before.
void benchKeyboardSearch(MainWindow &window)
{
    QTreeView &view = *PanelControls::trackList(&window);
    view.setFocus();
    // However slow a key, the next one extends the same search.
    QApplication::setKeyboardInputInterval(60000);
    struct Typing {
        const char *what;
        int column;
        QString keys;
    };
    // The texts fit the names entryText makes. Title 77777 needs a library of more than 77,777
    // entries, and since 77777 % 20 is 17 it is a music title, not a video.
    const Typing typings[] = {
        {"keyboard search, Artist column, \"Performer 2999\"", TrackRow::Artist,
         QStringLiteral("Performer 2999")},
        {"keyboard search, Title column, \"Title 77777\"", TrackRow::Title,
         QStringLiteral("Title 77777")},
        {"keyboard search with no match, \"zq\"", TrackRow::Title, QStringLiteral("zq")},
    };
    for (const Typing &typing : typings) {
        std::vector<Timing> perKey;
        typeKeys(view, typing.column, typing.keys, perKey);
        // The slowest key is chosen by wall time, and its CPU time is printed along with it. For
        // the two keys of "zq" the median wall time is the same figure, as the upper middle value
        // of two is the larger.
        const auto slowest = *std::max_element(perKey.begin(), perKey.end(),
                                               [](const Timing &a, const Timing &b) { return a.wall < b.wall; });
        std::printf("%s: row %d\n", typing.what, view.currentIndex().row());
        reportTiming("  median key", medianOf(perKey), 5.0);
        reportTiming("  slowest key", slowest, 5.0);
    }
}

// "Add All >>" on the (ALL MEDIA) list: its time and the longest time the event loop goes
// unserved meanwhile (a 1 ms timer marks each turn of the loop).
void benchAddAll(MainWindow &window)
{
    MobileController &mobile = window.mobile();
    // An empty handler, so that a message from the controller cannot stop an unattended run.
    mobile.showMessage = [](const QString &) {};
    std::vector<qint64> turns;
    QElapsedTimer clock;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    // The handler refers to turns and clock, which are declared before the timer and therefore
    // outlive it.
    QObject::connect(&tick, &QTimer::timeout, [&] { turns.push_back(clock.nsecsElapsed()); });
    clock.start();
    tick.start();
    // Marks the start; a second mark after the work closes the last gap. Without the two, a loop
    // that never turned would show no gap at all. Marks at 0, 2, 45 and 46 ms give a longest gap
    // of 43 ms.
    turns.push_back(0);
    const Timing added = timed([&] {
        QEventLoop loop;
        // Connected before AddAll so that the end signal cannot be missed. The loop is entered
        // only while adding is still under way: a quit that arrives before exec has no effect, and
        // the loop would then wait for a signal already sent.
        QObject::connect(&mobile, &MobileController::addEnded, &loop, &QEventLoop::quit);
        mobile.AddAll();
        if (mobile.Adding())
            loop.exec();
    });
    turns.push_back(clock.nsecsElapsed());
    tick.stop();
    qint64 longest = 0;
    for (size_t i = 1; i < turns.size(); ++i)
        longest = std::max(longest, turns[i] - turns[i - 1]);
    // The marks for start and end are not turns of the loop, hence the minus two.
    std::printf("Add All: %lld entries in the mobile library, %zu turns of the event loop\n",
                static_cast<long long>(mobile.library().RemoteLib().Count()), turns.size() - 2);
    reportTiming("  Add All", added, 1000.0);
    std::printf("%-46s %9.1f ms   target %6.0f ms\n", "  longest event-loop gap", double(longest) / 1e6, 100.0);
    mobile.RemoveAll();
}

// Every row refreshed as after an edit (its sort key becomes disc and track), then sorted
// on that key, and back.
void benchResort(LibraryBrowser &browser)
{
    TrackListModel &model = browser.Model();
    // Goes by row number and looks each entry up by its key; a row whose entry is not found in the
    // library is left as it is.
    for (int row = 0; row < model.rowCount(); ++row)
        if (const TrackInfo *track = browser.Db().Item(model.KeyAt(row)))
            model.UpdateRow(*track);
    QCoreApplication::processEvents();
    // The first call sorts on the changed keys; the second repeats it on rows already in order,
    // which shows what a sort costs when nothing has to move.
    reportTiming("re-sort on the disc.track key", timed([&] { browser.SortTracks(); }), 1000.0);
    reportTiming("sort again, already sorted", timed([&] { browser.SortTracks(); }), 1000.0);
}

void benchViews(const Options &options)
{
    // Declared first and so destroyed last: the folder stays until the window that uses it is
    // gone.
    QTemporaryDir data;
    LinuxPlatform platform;
    MainWindow window(data.path(), platform.Services());
    window.session().profile.SetProfile(benchProfile());
    fillLibrary(window.Db, options.entries);
    window.show();
    QCoreApplication::processEvents();
    LibraryBrowser &browser = *window.Browser;

    std::vector<Timing> fills;
    std::vector<Timing> painted;
    std::vector<Timing> artists, albums, tracks;
    for (int run = 0; run < 5; ++run) {
        fills.push_back(timed([&] { browser.ShowAllMedia(); }));
        painted.push_back(timed([&] { QCoreApplication::processEvents(); }));
        // The three steps are timed in calls of their own after the full fill, not as slices of
        // it, so their times need not add up to the fill's.
        artists.push_back(timed([&] { browser.PopulateArtists(); }));
        albums.push_back(timed([&] { browser.PopulateAlbums(QStringLiteral("ALL")); }));
        tracks.push_back(timed([&] { browser.PopulateTracks(QStringLiteral("ALL"), QStringLiteral("ALL")); }));
        // Empties the track list so that the next run fills it from nothing again.
        browser.Model().Clear();
        QCoreApplication::processEvents();
    }
    // The last run ended with an empty list, so it is filled once more for the row count printed
    // below.
    browser.ShowAllMedia();
    QCoreApplication::processEvents();
    std::printf("library: %lld entries, %lld rows shown, %d artist items\n",
                static_cast<long long>(window.Db.Count()),
                static_cast<long long>(browser.Model().rowCount()),
                PanelControls::artistList(&window)->topLevelItemCount());
    const Timing all = medianOf(fills);
    // Under a second for a million entries.
    const double fillTarget = options.entries > 100000 ? 1000.0 : 300.0;
    reportTiming("PopulateArtists + (ALL MEDIA) click", all, fillTarget);
    reportTiming("  then the first paint", medianOf(painted), fillTarget);
    reportTiming("  of which PopulateArtists", medianOf(artists), fillTarget);
    reportTiming("  of which PopulateAlbums(ALL)", medianOf(albums), fillTarget);
    reportTiming("  of which PopulateTracks(ALL, ALL)", medianOf(tracks), fillTarget);
    if (options.reference) {
        const double reference = referenceFillMs(window.Db, window.session().profile);
        report("fill and sort, wall", all.wall, "item-per-row widget", reference);
    }

    std::vector<Timing> clicks;
    for (int run = 0; run < 9; ++run) {
        // Steps through the artists from 0 to 1688 (8 * 211), which stays below kAlbumArtists.
        const QString key = QStringLiteral("Album Artist %1").arg(run * 211);
        browser.Artists().Select(key);   // the mouse press selects; the click handler follows
        clicks.push_back(timed([&] { browser.ArtistClicked(key); }));
        QCoreApplication::processEvents();
    }
    std::printf("album artist click: %lld rows\n", static_cast<long long>(browser.Model().rowCount()));
    reportTiming("click on one album artist", medianOf(clicks), 50.0);
    std::vector<Timing> albumClicks;
    // Runs through the five album names entryText uses, with the artist of the last click above
    // still selected.
    for (int run = 0; run < 5; ++run) {
        const QString key = QStringLiteral("Album %1").arg(run);
        browser.Albums().Select(key);
        albumClicks.push_back(timed([&] { browser.AlbumClicked(key); }));
        QCoreApplication::processEvents();
    }
    reportTiming("  then a click on one of its albums", medianOf(albumClicks), 50.0);

    // Back from one album to the full list, which the three benchmarks below work on.
    browser.ShowAllMedia();
    QCoreApplication::processEvents();
    benchKeyboardSearch(window);
    benchAddAll(window);
    benchResort(browser);
}

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// Start-up on a Db.txt of N lines over empty files, to the visible window.
void benchStartup(qint64 entries)
{
    QTemporaryDir dir;
    const QString media = dir.filePath(QStringLiteral("media"));
    const QString home = dir.filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    QString db = QStringLiteral("DBVersion=2\r\n");
    for (qint64 i = 0; i < entries; ++i) {
        const EntryText e = entryText(i, entries, media);
        QDir().mkpath(QFileInfo(e.file).path());
        // Opening for writing creates the empty file, and the temporary object closes it at the
        // end of the statement.
        QFile(e.file).open(QIODevice::WriteOnly);
        // The first arg call fills %1 to %6 in one pass and the second fills %7. Entry 0 becomes
        // the media path ending in /a0/0.mp3, then Rock, Album Artist 0, Performer 0, Album 0,
        // 1999, 1, Title 0, 01 and 1.
        db += QStringLiteral("%1|Rock|%2|%3|%4|1999|%5|%6|01|%7\r\n")
                  .arg(e.file, e.albumArtist, e.artist, e.album, e.track, e.title)
                  .arg(i + 1);
    }
    writeText(QDir(home).filePath(QStringLiteral("Db.txt")), db);
    writeText(QDir(home).filePath(QStringLiteral("Profiles.txt")),
              QStringLiteral("BEN|Bench player|\\MUSIC|mp3,wma||\\VIDEO|avi,mp4|\r\n"));
    // Has to come before the settings object is made, as it does not affect existing ones. It
    // sends the settings to the temporary folder, so the user's own are neither read nor changed.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("config")));
    QSettings settings(QStringLiteral("Quarnell Inc"), QStringLiteral("Velmora"));
    settings.setValue(QStringLiteral("RemoteProfile"), QStringLiteral("BEN"));
    // Writes the setting to disk before the main window is created.
    settings.sync();

    LinuxPlatform platform;
    MainWindow window(home, platform.Services());
    QElapsedTimer timer;
    const double cpuStart = threadCpuMs();
    // Minus one means not shown yet; it is also what gets printed if the window never receives a
    // show event.
    Timing shown{-1, -1};
    struct ShowWatch : QObject {
        QElapsedTimer *timer = nullptr;
        double cpuStart = 0;
        Timing *shown = nullptr;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // Takes the first show event and ignores later ones, which would overwrite the time.
            if (event->type() == QEvent::Show && shown->wall < 0)
                *shown = {msSince(*timer), threadCpuMs() - cpuStart};
            // Lets the event go on to the window; the filter just observes.
            return false;
        }
    } watch;
    watch.timer = &timer;
    watch.cpuStart = cpuStart;
    watch.shown = &shown;
    window.installEventFilter(&watch);
    // The clock starts after the window is constructed, so the figures cover Startup and not the
    // constructor.
    timer.start();
    window.Startup();
    const Timing done{msSince(timer), threadCpuMs() - cpuStart};
    std::printf("start-up: %lld entries loaded, %lld rows shown\n",
                static_cast<long long>(window.Db.Count()),
                static_cast<long long>(window.Browser->Model().rowCount()));
    reportTiming("start-up to the visible main window", shown, 3000.0);
    reportTiming("start-up including prune and folder scan", done, 3000.0);
}

} // namespace

int main(int argc, char *argv[])
{
    // Must be set before QApplication is created, which reads it to choose the platform plugin. A
    // value the caller has set is kept; otherwise the run needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication removes the options it recognises from argc and argv, so the loop below sees
    // just the rest.
    QApplication app(argc, argv);
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--startup") == 0) {
            options.startup = true;
        } else if (std::strcmp(argv[i], "--no-reference") == 0) {
            options.reference = false;
        } else if (std::strcmp(argv[i], "--entries") == 0 && i + 1 < argc) {
            // Text that is not a number gives 0, which the check after the loop rejects. If
            // --entries comes last with no value, the branch is not taken and the usage text is
            // printed.
            options.entries = std::strtoll(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: browser_bench [--entries N] [--no-reference] [--startup]\n");
            return 2;
        }
    }
    if (options.entries < 1) {
        std::fprintf(stderr, "browser_bench: --entries wants a positive count\n");
        return 2;
    }
    benchViews(options);
    if (options.startup)
        benchStartup(options.entries);
    return 0;
}
