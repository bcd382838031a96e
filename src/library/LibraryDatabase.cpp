#include "LibraryDatabase.h"

#include "DbLineCodec.h"
#include "LibraryProgress.h"
#include "LibraryViews.h"
#include "NameFixer.h"
#include "TextLineReader.h"
#include "Tracks.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>

#include <memory>
#include <optional>
#include <vector>

namespace {

// A database line has eight to ten fields; the missing disc and file number read as "".
constexpr qsizetype kMinimumFields = 8;

// Field 10 as a whole number; none when it is empty or not a number.
std::optional<qint64> fileNumber(const QString &text)
{
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

} // namespace

LibraryDatabase::LibraryDatabase(QString path, FileSizeQuery fileSize)
    : path_(std::move(path)), fileSize_(std::move(fileSize))
{
}

bool LibraryDatabase::HasEnoughFields(const QStringList &fields)
{
    return fields.size() >= kMinimumFields;
}

bool LibraryDatabase::FillFromFields(TrackInfo &track, const QStringList &fields,
                                     qint64 freeFileNo, const QString &fixNames)
{
    if (!HasEnoughFields(fields))
        return false;
    const auto field = [&fields](qsizetype number) {
        return number <= fields.size() ? fields.at(number - 1) : QString();
    };
    track.setFileName(field(1));
    track.Genre = field(2);
    track.AlbumArtist = NameFixer::FixName(field(3), fixNames);
    track.Artist = NameFixer::FixName(field(4), fixNames);
    track.Album = NameFixer::FixName(field(5), fixNames);
    track.Year = field(6);
    track.setTrackNo(field(7));
    track.Title = NameFixer::FixName(field(8), fixNames);
    const QString disc = field(9);
    track.setDiscNo(disc.isEmpty() ? QStringLiteral("1") : disc);
    // A missing or unreadable number gets the next free one, as a line without it does.
    track.setFilenum(fileNumber(field(10)).value_or(freeFileNo));
    return true;
}

QString LibraryDatabase::LineOf(const TrackInfo &track)
{
    return track.WriteString();
}

LibraryDatabase::ReadResult LibraryDatabase::ReadDatabase(Tracks &db, LibraryViews &views,
                                                          const QString &fixNames,
                                                          const std::function<void()> &yield)
{
    if (!QFile::exists(path_))
        return ReadResult::Missing;
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        // Its copy cannot be made either, so it is not replaced until it can be read.
        backupPending_ = true;
        return ReadResult::Unreadable;
    }
    bool recognised = false;
    reading_ = true;
    ReadFrom(file, db, recognised, fixNames, yield);
    reading_ = false;
    if (file.error() != QFileDevice::NoError) {
        // A read that failed part way (a failing disk): what was read stays loaded, but the
        // file, most of it maybe unread, is not replaced.
        backupPending_ = true;
        return ReadResult::Unreadable;
    }
    if (!recognised) {
        // Not one of ours: kept aside before the first write replaces it.
        backupPending_ = true;
        return ReadResult::Unrecognised;
    }
    views.PopulateArtists();
    return ReadResult::Loaded;
}

void LibraryDatabase::ReadFrom(QIODevice &device, Tracks &db, bool &recognised,
                               const QString &fixNames, const std::function<void()> &yield) const
{
    TextLineReader reader(device);
    QString line;
    recognised = true;
    // An empty file is an empty library.
    if (reader.next(line) && line != VersionLine()) {
        recognised = false;
        return;
    }
    while (reader.next(line)) {
        const QStringList fields = DbLineCodec::Split(line);
        if (!HasEnoughFields(fields))
            continue;  // an empty or damaged line; the writer never makes one
        auto track = std::make_unique<TrackInfo>();
        // The next free number is taken before the new entry joins the collection.
        FillFromFields(*track, fields, db.FreeFileNo(), fixNames);
        track->FileSize = fileSize_ ? fileSize_(track->FileName()).value_or(0) : 0;
        db.AddObj(std::move(track));
        if (yield)
            yield();
    }
}

QString LibraryDatabase::UnreadableMessage(const QString &path)
{
    return QStringLiteral("The library file %1 cannot be read.\n\n"
                          "Velmora does not replace a library file it could not read, so changes "
                          "to the library are not saved in this session. Check the file's "
                          "permissions and start Velmora again.")
        .arg(path);
}

bool LibraryDatabase::keepBackup()
{
    if (!backupPending_ || !QFile::exists(path_))
        return true;
    // Written through a save file, so a .bak is never half-written.
    QFile original(path_);
    QSaveFile backup(BackupPath(path_));
    if (!original.open(QIODevice::ReadOnly) || !backup.open(QIODevice::WriteOnly))
        return false;
    while (!original.atEnd()) {
        const QByteArray chunk = original.read(1024 * 1024);
        if (chunk.isEmpty() || backup.write(chunk) != chunk.size()) {
            backup.cancelWriting();
            break;
        }
    }
    if (!backup.commit())
        return false;
    backupPending_ = false;
    return true;
}

bool LibraryDatabase::WriteDatabase(const Tracks &db)
{
    if (reading_)
        return false;
    // An older database is never replaced before its copy is safe.
    if (!keepBackup())
        return false;
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write (disk full, size limit) is not always reported as an error by the file
    // object, so every write is checked for its full length.
    const auto put = [&file](const QByteArray &bytes) {
        if (file.write(bytes) != bytes.size())
            file.cancelWriting();
    };
    QByteArray chunk = VersionLine().toUtf8() + "\r\n";
    for (const TrackInfo &track : db) {
        chunk += LineOf(track).toUtf8();
        chunk += "\r\n";
        if (chunk.size() >= 1024 * 1024) {
            put(chunk);
            chunk.clear();
        }
    }
    put(chunk);
    return file.commit();
}

void LibraryDatabase::PruneLibrary(Tracks &db, LibraryViews &views, LibraryProgress &progress,
                                   const std::function<void()> &yield)
{
    if (db.Count() == 0)
        return;
    progress.SetCount(0, db.Count());
    std::vector<QString> marked;
    QSet<QString> seen;
    seen.reserve(db.Count());
    for (const TrackInfo &track : db) {
        const QString &name = track.FileName();
        const bool present = fileSize_ && fileSize_(name).has_value();
        if (!present || seen.contains(name))
            marked.push_back(track.Key);
        seen.insert(name);
        progress.IncCount();
        if (yield)
            yield();
    }
    for (const QString &key : marked) {
        views.RemoveTrackRow(key);
        db.Remove(key);
        if (yield)
            yield();
    }
    WriteDatabase(db);
}
