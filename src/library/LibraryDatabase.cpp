#include "LibraryDatabase.h"

#include "DbLineCodec.h"
#include "NameFixer.h"
#include "TextLineReader.h"
#include "TextPool.h"
#include "Tracks.h"
#include "jobs/ParallelFor.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QVarLengthArray>

#include <memory>
#include <optional>
#include <vector>

namespace {

// A database line has eight to ten fields; the missing disc and file number read as "".
constexpr qsizetype kMinimumFields = 8;
// Files asked about in one piece of the parallel loop.
constexpr size_t kFactsChunk = 256;
// Lines read between two looks at a stop request.
constexpr int kStopCheckLines = 4096;

// Asks about the files on the threads of the machine: most of the time goes to the file
// system, which answers several questions at once nearly as fast as one.
std::vector<std::optional<LibraryDatabase::FileFacts>> askAbout(const LibraryDatabase::FileFactsQuery &query,
                                                              const std::vector<QString> &files)
{
    std::vector<std::optional<LibraryDatabase::FileFacts>> facts(files.size());
    if (!query)
        return facts;
    ParallelFor(files.size(), kFactsChunk, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            facts[i] = query(files[i]);
    });
    return facts;
}

} // namespace

std::vector<std::optional<LibraryDatabase::FileFacts>>
LibraryDatabase::FactsOf(const std::vector<QString> &files, const KnownPresence &known) const
{
    if (!known)
        return askAbout(fileFacts_, files);
    std::vector<std::optional<FileFacts>> facts(files.size());
    std::vector<size_t> unknown;
    std::vector<QString> toAsk;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::optional<bool> there = known(files[i]);
        if (!there) {
            unknown.push_back(i);
            toAsk.push_back(files[i]);
        } else if (*there) {
            facts[i] = FileFacts{TrackInfo::kSizeNotAsked, 0};
        }
    }
    const std::vector<std::optional<FileFacts>> asked = askAbout(fileFacts_, toAsk);
    for (size_t j = 0; j < unknown.size(); ++j)
        facts[unknown[j]] = asked[j];
    return facts;
}

LibraryDatabase::LibraryDatabase(QString path, FileFactsQuery fileFacts)
    : path_(std::move(path)), fileFacts_(std::move(fileFacts))
{
}

LibraryDatabase::LibraryDatabase(QString path, FileSizeQuery fileSize)
    : path_(std::move(path))
{
    if (!fileSize)
        return;
    fileFacts_ = [fileSize = std::move(fileSize)](const QString &file) -> std::optional<FileFacts> {
        const std::optional<qint64> size = fileSize(file);
        if (!size)
            return std::nullopt;
        return FileFacts{*size, 0};
    };
}

void LibraryDatabase::fillFromFields(TrackInfo &track, std::span<const QStringView> fields,
                                     qint64 freeFileNo, const QString &fixNames, TextPool &texts)
{
    const auto field = [&fields](size_t number) {
        return number <= fields.size() ? fields[number - 1] : QStringView();
    };
    const bool fixing = !fixNames.isEmpty() && fixNames != QLatin1String("0");
    const auto fixed = [&](QStringView text) {
        return fixing ? NameFixer::FixName(text.toString(), fixNames) : text.toString();
    };
    const auto sharedFixed = [&](QStringView text) {
        return fixing ? texts.Share(NameFixer::FixName(text.toString(), fixNames)) : texts.Share(text);
    };
    track.SetFileName(field(1), texts);
    track.Genre = texts.Share(field(2));
    track.AlbumArtist = sharedFixed(field(3));
    track.Artist = sharedFixed(field(4));
    track.Album = sharedFixed(field(5));
    track.Year = texts.Share(field(6));
    track.SetTrackNo(texts.Share(field(7)));
    track.Title = fixed(field(8));
    const QStringView disc = field(9);
    track.SetDiscNo(texts.Share(disc.isEmpty() ? QStringView(u"1") : disc));
    // A missing or unreadable number gets the next free one, as a line without it does.
    bool numbered = false;
    const qint64 number = field(10).toLongLong(&numbered);
    track.SetFilenum(numbered ? number : freeFileNo);
}

LibraryDatabase::ReadResult LibraryDatabase::ReadFile(Tracks &db, const QString &fixNames,
                                                      const StopRequest &stop) const
{
    if (!QFile::exists(path_))
        return ReadResult::Missing;
    QFile file(path_);
    // Its copy cannot be made either, so it is not replaced until it can be read.
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::Unreadable;
    bool recognised = false;
    ReadFrom(file, db, recognised, fixNames, stop);
    // A read that failed part way (a failing disk): what was read stays loaded, but the
    // file, most of it maybe unread, is not replaced.
    if (file.error() != QFileDevice::NoError || (stop && stop()))
        return ReadResult::Unreadable;
    // Not one of ours: kept aside before the first write replaces it.
    if (!recognised)
        return ReadResult::Unrecognised;
    return ReadResult::Loaded;
}

void LibraryDatabase::FinishRead(ReadResult result)
{
    backupPending_ = result == ReadResult::Unreadable || result == ReadResult::Unrecognised;
    needsWrite_ = result != ReadResult::Loaded;
    ++generation_;
    reading_ = false;
}

LibraryDatabase::ReadResult LibraryDatabase::ReadDatabase(Tracks &db, const QString &fixNames)
{
    BeginRead();
    const ReadResult result = ReadFile(db, fixNames);
    FinishRead(result);
    return result;
}

void LibraryDatabase::ReadFrom(QIODevice &device, Tracks &db, bool &recognised,
                               const QString &fixNames, const StopRequest &stop)
{
    TextLineReader reader(device);
    QString line;
    recognised = true;
    // An empty file is an empty library.
    if (reader.next(line) && line != VersionLine()) {
        recognised = false;
        return;
    }
    QVarLengthArray<QStringView, DbLineCodec::kRecordFields + 2> views;
    QStringList escaped;
    int lines = 0;
    while (reader.next(line)) {
        if (stop && ++lines % kStopCheckLines == 0 && stop())
            return;
        // Most lines are plain: their fields are read in place. A marked line is decoded.
        views.clear();
        for (const QStringView part : QStringView(line).tokenize(u'|'))
            views.append(part);
        if (views.size() == DbLineCodec::kRecordFields + 1 && views.back() == u"%") {
            escaped = DbLineCodec::Split(line);
            views.clear();
            for (const QString &field : std::as_const(escaped))
                views.append(field);
        }
        if (views.size() < kMinimumFields)
            continue;  // an empty or damaged line; the writer never makes one
        TrackInfo track;
        // The next free number is taken before the new entry joins the collection.
        fillFromFields(track, std::span<const QStringView>(views.data(), static_cast<size_t>(views.size())),
                       db.FreeFileNo(), fixNames, db.Texts());
        track.FileSize = TrackInfo::kSizeNotAsked;
        db.AddShared(std::move(track));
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

bool LibraryDatabase::WriteLines(const std::function<bool(QByteArray &lines)> &nextLines, const StopRequest &stop)
{
    const std::lock_guard<std::mutex> oneAtATime(writing_);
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
    bool more = true;
    while (more) {
        if (stop && stop()) {
            file.cancelWriting();
            break;
        }
        more = nextLines(chunk);
        if (chunk.size() >= 1024 * 1024 || !more) {
            put(chunk);
            chunk.clear();
        }
    }
    return file.commit();
}

bool LibraryDatabase::WriteDatabase(const Tracks &db)
{
    TrackIterator next = db.begin();
    const quint64 generation = Generation();
    const bool written = WriteLines([&](QByteArray &lines) {
        for (int i = 0; i < 1024 && next != db.end(); ++i, ++next) {
            lines += next->WriteString().toUtf8();
            lines += "\r\n";
        }
        return next != db.end();
    });
    if (written)
        Written(generation);
    return written;
}

void LibraryDatabase::KeepFileTime(TrackKey key, qint64 mtimeNs)
{
    const auto number = static_cast<size_t>(key.Number());
    if (number >= fileTimes_.size())
        fileTimes_.resize(number + 1, 0);
    fileTimes_[number] = mtimeNs;
}

std::optional<qint64> LibraryDatabase::CheckedFileTime(TrackKey key) const
{
    const auto number = static_cast<size_t>(key.Number());
    if (number >= fileTimes_.size() || fileTimes_[number] == 0)
        return std::nullopt;
    return fileTimes_[number];
}
