// Times the library views on a 100,000-entry library: from PopulateArtists through the
// "(ALL MEDIA)" click to a filled, sorted track list, and a click on one album artist; next to
// the same fill done the plain way (a QTreeWidget item per row, sorted by the widget). With
// --startup it also starts the program on such a library (Db.txt over empty files) and times
// start-up to the visible main window.
#include "app/Main.h"
#include "app/ProgramState.h"
#include "browser/LibraryBrowser.h"
#include "browser/TrackRow.h"
#include "library/Tracks.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr qint64 kEntries = 100000;
constexpr int kAlbumArtists = 2003;

void useTestProfile()
{
    remoteProfile profile;
    profile.Key = QStringLiteral("BEN");
    profile.Title = QStringLiteral("Bench player");
    profile.SetAExtensions({QStringLiteral("mp3"), QStringLiteral("wma")});
    profile.SetVExtensions({QStringLiteral("avi"), QStringLiteral("mp4")});
    program().CurrentProfile = profile;
}

// Entry i of the library, in an order unlike the sorted one (as a scan finds files).
struct EntryText {
    QString file, albumArtist, album, artist, title, track;
};

EntryText entryText(qint64 i, const QString &folder)
{
    const qint64 n = (i * 7919) % kEntries;
    EntryText e;
    if (n % 20 == 19) {
        e.file = QStringLiteral("%1/video/show%2.avi").arg(folder).arg(n);
        e.album = e.artist = QStringLiteral("(Video)");
        e.title = QStringLiteral("show%1.avi").arg(n);
        e.track = QStringLiteral("0");
        return e;
    }
    e.albumArtist = QStringLiteral("Album Artist %1").arg(n % kAlbumArtists);
    e.artist = QStringLiteral("Performer %1").arg(n % 3001);
    e.album = QStringLiteral("Album %1").arg((n / kAlbumArtists) % 5);
    e.track = QString::number((n / (kAlbumArtists * 5)) % 20 + 1);
    e.title = QStringLiteral("Title %1").arg(n);
    e.file = QStringLiteral("%1/a%2/%3.mp3").arg(folder).arg(n % kAlbumArtists).arg(n);
    return e;
}

void fillLibrary(Tracks &db)
{
    for (qint64 i = 0; i < kEntries; ++i) {
        const EntryText e = entryText(i, QStringLiteral("/bench"));
        auto track = std::make_unique<TrackInfo>();
        track->setFileName(e.file);
        track->AlbumArtist = e.albumArtist;
        track->Album = e.album;
        track->Artist = e.artist;
        track->Title = e.title;
        track->Genre = QStringLiteral("Rock");
        track->setTrackNo(e.track);
        track->setDiscNo(QStringLiteral("1"));
        track->FileSize = 3000000 + i;
        track->setFilenum(i + 1);
        db.AddObj(std::move(track));
    }
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void report(const char *what, double ours, const char *reference, double theirs)
{
    std::printf("%-46s %9.1f ms   %s %9.1f ms   ratio %.2f\n", what, ours, reference, theirs,
                ours / theirs);
}

// The plain way: one QTreeWidgetItem per row with its nine texts, sorted by the widget.
double referenceFillMs(const Tracks &db)
{
    QTreeWidget tree;
    tree.setColumnCount(TrackRow::ColumnCount);
    tree.show();
    QElapsedTimer timer;
    timer.start();
    QList<QTreeWidgetItem *> items;
    items.reserve(static_cast<qsizetype>(db.Count()));
    for (const TrackInfo &track : db) {
        if (track.MediaType() > 1)
            continue;
        const TrackRow row = TrackRow::FromTrack(track);
        QStringList texts;
        for (int column = 0; column < TrackRow::ColumnCount; ++column)
            texts << row.Text(column);
        items.append(new QTreeWidgetItem(texts));
    }
    tree.addTopLevelItems(items);
    tree.sortItems(TrackRow::TrkSort, Qt::AscendingOrder);
    QCoreApplication::processEvents();
    return msSince(timer);
}

void benchViews()
{
    Main window;
    fillLibrary(window.Db);
    window.show();
    QCoreApplication::processEvents();
    LibraryBrowser &browser = *window.Browser;

    std::vector<double> fills;
    std::vector<double> painted;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        browser.ShowAllMedia();
        fills.push_back(msSince(timer));
        QCoreApplication::processEvents();
        painted.push_back(msSince(timer));
    }
    std::printf("library: %lld entries, %lld rows shown, %d artist items\n",
                static_cast<long long>(window.Db.Count()),
                static_cast<long long>(browser.Model().rowCount()),
                window.Artist->topLevelItemCount());
    const double reference = referenceFillMs(window.Db);
    report("PopulateArtists + (ALL MEDIA) click", median(fills), "item-per-row widget", reference);
    report("  ... and the first paint", median(painted), "target", 300.0);

    std::vector<double> clicks;
    for (int run = 0; run < 9; ++run) {
        const QString key = QStringLiteral("Album Artist %1").arg(run * 211);
        QElapsedTimer timer;
        timer.start();
        browser.ArtistClicked(key);
        clicks.push_back(msSince(timer));
        QCoreApplication::processEvents();
    }
    std::printf("album artist click: %lld rows\n", static_cast<long long>(browser.Model().rowCount()));
    report("click on one album artist", median(clicks), "target", 50.0);
}

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// Start-up on a Db.txt of kEntries lines over empty files, to the visible window.
void benchStartup()
{
    QTemporaryDir dir;
    const QString media = dir.filePath(QStringLiteral("media"));
    const QString home = dir.filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    QString db = QStringLiteral("DBVersion=2\r\n");
    for (qint64 i = 0; i < kEntries; ++i) {
        const EntryText e = entryText(i, media);
        QDir().mkpath(QFileInfo(e.file).path());
        QFile(e.file).open(QIODevice::WriteOnly);
        db += QStringLiteral("%1|Rock|%2|%3|%4|1999|%5|%6|01|%7\r\n")
                  .arg(e.file, e.albumArtist, e.artist, e.album, e.track, e.title)
                  .arg(i + 1);
    }
    writeText(QDir(home).filePath(QStringLiteral("Db.txt")), db);
    writeText(QDir(home).filePath(QStringLiteral("Profiles.txt")),
              QStringLiteral("BEN|Bench player|\\MUSIC|mp3,wma||\\VIDEO|avi,mp4|\r\n"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("config")));
    QSettings settings(QStringLiteral("Quarnell Inc"), QStringLiteral("Velmora"));
    settings.setValue(QStringLiteral("RemoteProfile"), QStringLiteral("BEN"));
    settings.sync();
    program().DataFolder = home;

    Main window;
    QElapsedTimer timer;
    double shownAt = -1;
    struct ShowWatch : QObject {
        QElapsedTimer *timer;
        double *shownAt;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Show && *shownAt < 0)
                *shownAt = msSince(*timer);
            return false;
        }
    } watch;
    watch.timer = &timer;
    watch.shownAt = &shownAt;
    window.installEventFilter(&watch);
    timer.start();
    window.Startup();
    const double done = msSince(timer);
    std::printf("start-up: %lld entries loaded, %lld rows shown\n",
                static_cast<long long>(window.Db.Count()),
                static_cast<long long>(window.Browser->Model().rowCount()));
    report("start-up to the visible main window", shownAt, "target", 3000.0);
    report("start-up including prune and folder scan", done, "target", 3000.0);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    useTestProfile();
    benchViews();
    if (argc > 1 && std::strcmp(argv[1], "--startup") == 0)
        benchStartup();
    return 0;
}
