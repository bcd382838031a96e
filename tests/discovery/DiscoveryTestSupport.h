#pragma once

#include "support/QStringPrinter.h"
#include "device/ActiveProfile.h"
#include "discovery/ScanProgress.h"
#include "discovery/TagSource.h"
#include "library/LibraryProgress.h"
#include "library/LibraryStore.h"
#include "platform/FileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <atomic>
#include <chrono>
#include <future>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <functional>

// A temporary folder tree with files of a given size.
class TempTree {
public:
    QString path(const QString &relative = QString()) const
    {
        return relative.isEmpty() ? dir_.path() : dir_.filePath(relative);
    }
    QString file(const QString &relative, qint64 size = 10) const
    {
        const QString full = path(relative);
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile f(full);
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray(size, 'x'));
        return full;
    }
    QString folder(const QString &relative) const
    {
        const QString full = path(relative);
        QDir().mkpath(full);
        return full;
    }
    bool link(const QString &target, const QString &relative) const
    {
        return QFile::link(target, path(relative));
    }

private:
    QTemporaryDir dir_;
};

// A profile playing mp3 and wma as audio and avi as video, with FixNames off; the test may
// change either.
struct GenericProfile {
    GenericProfile()
    {
        DeviceProfile profile;
        profile.Key = QStringLiteral("GEN");
        profile.SetAExtensions({QStringLiteral("mp3"), QStringLiteral("wma")});
        profile.SetVExtensions({QStringLiteral("avi")});
        active.SetProfile(profile);
    }
    ActiveProfile active;
    QString fixNames = QStringLiteral("0");
};

// The sizes of library files as the file system gives them.
inline LibraryStore::FileSizeQuery realFileSizes()
{
    return [](const QString &path) { return FileSystem::RegularFileSize(path); };
}

// The application object a job needs to hand its results to the test's thread (gtest tests).
inline QCoreApplication &jobApplication()
{
    static int argc = 1;
    static char name[] = "discovery_tests";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Tag values by path; a path it does not know reads as untagged, a path listed as
// unreadable cannot be opened.
class FakeTags : public TagSource {
public:
    std::optional<TagFields> Read(const QString &path) override
    {
        ++reads;
        if (path == held)
            hold();
        if (unreadable.contains(path))
            return std::nullopt;
        return tags.value(path, TagFields{});
    }
    QHash<QString, TagFields> tags;
    QStringList unreadable;
    // Scans read several files at once.
    std::atomic<int> reads{0};

    // The read of this file waits, once it has begun (reached), until the test releases it:
    // a known point to stop long work at.
    QString held;
    std::promise<void> reached;
    std::promise<void> release;

private:
    void hold()
    {
        reached.set_value();
        release.get_future().wait();
    }
};

// Lets the test thread's events run until done() holds, for at most ten seconds.
inline bool runEventsUntil(const std::function<bool()> &done)
{
    for (int i = 0; i < 10000 && !done(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::msleep(1);
    }
    return done();
}

// What the library tells of its changes, in order.
class LibraryNotes {
public:
    explicit LibraryNotes(LibraryStore &db)
    {
        QObject::connect(&db, &LibraryStore::entryAdded, [this](TrackKey key) { calls << "added " + key.Text(); });
        QObject::connect(&db, &LibraryStore::entryChanged, [this](TrackKey key) { calls << "changed " + key.Text(); });
        QObject::connect(&db, &LibraryStore::entryAboutToBeRemoved,
                         [this](TrackKey key) { calls << "removing " + key.Text(); });
        QObject::connect(&db, &LibraryStore::libraryReplaced, [this] { calls << QStringLiteral("replaced"); });
        QObject::connect(&db, &LibraryStore::sizesKnown, [this] { calls << QStringLiteral("sizes known"); });
    }
    QStringList calls;
};

class RecordingLibraryProgress : public LibraryProgress {
public:
    void SetCount(qint64 cur, qint64 Max) override { calls << QStringLiteral("SetCount %1 %2").arg(cur).arg(Max); }
    void IncCount() override { calls << QStringLiteral("IncCount"); }
    void Hide() override { calls << QStringLiteral("Hide"); }
    QStringList calls;
};

// The scan window as the re-read and the rebuild drive it; onCount may press Cancel.
class RecordingScan : public ScanProgress {
public:
    void ScanStart(bool CancelButton) override
    {
        calls << QStringLiteral("ScanStart %1").arg(CancelButton);
        cancel = false;
    }
    void ScanStop() override { calls << QStringLiteral("ScanStop"); }
    void SetCaption(const QString &caption) override { calls << QStringLiteral("SetCaption ") + caption; }
    void SetCaption2(const QString &caption) override { calls << QStringLiteral("SetCaption2 ") + caption; }
    bool SetCount(qint64 cur, qint64 Max) override
    {
        if (onCount)
            onCount(cur, Max, cancel);
        return cancel;
    }
    QStringList calls;
    bool cancel = false;
    std::function<void(qint64, qint64, bool &)> onCount;
};
