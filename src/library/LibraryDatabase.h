#pragma once

#include "TrackKey.h"

#include <QString>
#include <QtGlobal>

#include <QByteArray>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

class TextPool;
class QIODevice;
class TrackInfo;
class Tracks;

// Db.txt: the local library between runs, for the library's store. A version line, then one
// entry per line in the collection's order. Read once at start-up, rewritten whole
// (atomically) after every change that matters.
class LibraryDatabase {
public:
    // Unreadable: the file is there but cannot be read (no permission, a folder, a failing
    // disk). It is never replaced before a copy of it is safe, so every write then fails.
    enum class ReadResult { Missing, Unrecognised, Unreadable, Loaded };

    // The size of a library file; none when the file is not there. The program passes the
    // file system's answer, a test or fuzz target its own.
    using FileSizeQuery = std::function<std::optional<qint64>(const QString &path)>;
    // The same with the file's modification time, which the check keeps for a sync that
    // follows at once.
    struct FileFacts {
        qint64 size = 0;
        qint64 mtimeNs = 0;
    };
    // Called from several threads at once: it must not touch shared state unguarded.
    using FileFactsQuery = std::function<std::optional<FileFacts>(const QString &path)>;
    // What a folder listing has just shown of a file (true: there, false: gone); none when it
    // cannot tell.
    using KnownPresence = std::function<std::optional<bool>(const QString &path)>;

    LibraryDatabase(QString path, FileFactsQuery fileFacts);
    LibraryDatabase(QString path, FileSizeQuery fileSize);

    const QString &path() const { return path_; }

    // True when a long read or write should end early (the program is quitting).
    using StopRequest = std::function<bool()>;

    // Loading takes three steps, so the reading may run on another thread: BeginRead on the
    // owner (from here until FinishRead every write is refused: a half-loaded library must
    // not replace the file), ReadFile anywhere, FinishRead on the owner.
    void BeginRead() { reading_ = true; }
    // Reads the file's entries into db. The entries' sizes are not asked yet
    // (kSizeNotAsked): the check asks them. Names are fixed as the FixNames setting says. A
    // missing file, one that cannot be read or one whose first line is not the version line
    // loads nothing; a file that fails part way keeps what was read. A stop leaves db as
    // read so far and returns Unreadable.
    ReadResult ReadFile(Tracks &db, const QString &fixNames, const StopRequest &stop = {}) const;
    // Takes note of how the read went: the last two results above keep the file aside as
    // Db.txt.bak when first replaced.
    void FinishRead(ReadResult result);
    // The three steps at once.
    ReadResult ReadDatabase(Tracks &db, const QString &fixNames);

    // The same from a stream holding the file's bytes. recognised is false when the first
    // line is not the version line (nothing is loaded then).
    static void ReadFrom(QIODevice &device, Tracks &db, bool &recognised, const QString &fixNames,
                         const StopRequest &stop = {});

    // Rewrites the file from db. On failure the old file stays whole and false is returned.
    // Refused while the file is being read (a half-loaded library must not replace it).
    bool WriteDatabase(const Tracks &db);
    // Rewrites the file from the lines nextLines appends (version line excluded) until it
    // returns false; any thread, one write at a time. Refused while the file is being read.
    // NeedsWrite is left as it is: the owner clears it through Written.
    bool WriteLines(const std::function<bool(QByteArray &lines)> &nextLines, const StopRequest &stop = {});
    // The number of changes so far; a write that began at this number and succeeded clears
    // NeedsWrite unless the library changed since (Written, on the owner).
    quint64 Generation() const { return generation_.load(); }
    void Written(quint64 generation)
    {
        if (generation == generation_.load())
            needsWrite_ = false;
    }

    // The prune's questions about the library's files: from known where it tells (a file it
    // shows there keeps its size unasked), else asked of the file system, on the threads of
    // the machine. Any thread.
    std::vector<std::optional<FileFacts>> FactsOf(const std::vector<QString> &files,
                                                  const KnownPresence &known) const;

    // Whether the prune keeps each file's modification time for a sync that follows at once
    // (velmora-cli sync); off, the library holds none, which saves 8 bytes an entry.
    void KeepFileTimes(bool keep) { keepFileTimes_ = keep; }
    bool KeepsFileTimes() const { return keepFileTimes_; }
    void ForgetFileTimes() { fileTimes_.clear(); }
    void KeepFileTime(TrackKey key, qint64 mtimeNs);
    // The entry's file's modification time (ns since the epoch) as the last prune found it;
    // none when times are not kept or the prune did not ask this entry.
    std::optional<qint64> CheckedFileTime(TrackKey key) const;

    // The file on disk may not hold what the library holds (it is missing, not one of ours,
    // or the library changed since): the next write must not be skipped.
    bool NeedsWrite() const { return needsWrite_; }
    void LibraryChanged()
    {
        needsWrite_ = true;
        ++generation_;
    }

    static QString VersionLine() { return QStringLiteral("DBVersion=2"); }
    // What the desktop program says, once, when the file could not be read.
    static QString UnreadableMessage(const QString &path);
    static QString BackupPath(const QString &path) { return path + QStringLiteral(".bak"); }

private:
    // One entry from the fields of a database line (at least eight); the texts many entries
    // share come from texts. Fields run: file, genre, album artist, artist, album, year,
    // track, title, disc, number. The file size is not among them.
    static void fillFromFields(TrackInfo &track, std::span<const QStringView> fields, qint64 freeFileNo,
                               const QString &fixNames, TextPool &texts);
    bool keepBackup();

    QString path_;
    FileFactsQuery fileFacts_;
    // The file on disk is not one of ours: keep a copy before the first write replaces it.
    bool backupPending_ = false;
    std::atomic<bool> reading_{false};
    bool needsWrite_ = true;
    std::atomic<quint64> generation_{0};
    // One write at a time, whichever thread it runs on.
    std::mutex writing_;
    bool keepFileTimes_ = false;
    // By key number; 0 when not asked.
    std::vector<qint64> fileTimes_;
};
