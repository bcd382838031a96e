/*
 * Keeps converted files under names computed from their sources, so a lookup needs no index.
 * PathFor hashes the source's path, size and time into the name; Find checks whether that file
 * exists; a conversion writes to PartialPathOf of it, and Store then moves the result to the final
 * name. A changed source gets a new name, so its old conversion is no longer found.
 */
#include "ConvertedCache.h"

#include "formats/FormatTagFile.h"
#include "formats/Id3FieldsOf.h"
#include "platform/FileSystem.h"
#include "platform/FileSystemName.h"
#include "tags/Id3Tag.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QLatin1String kPartial(".partial.");

// Returns an empty string on success, else the error. MP3 goes through Id3Tag, where the
// assignment replaces only the Id3Fields part and leaves the tag bound to its file; the other
// targets go through FormatTagFile.
QString writeTags(const QString &file, ConversionTarget target, const FormatTags &tags)
{
    if (target != ConversionTarget::Mp3)
        return FormatTagFile::Write(file, tags);
    Id3Tag tag(FileSystemName::Encode(file).toStdString());
    static_cast<Id3Fields &>(tag) = Id3FieldsOf(tags);
    const TagWriteResult result = tag.UpdateID3Tags();
    return result.ok ? QString() : QString::fromStdString(result.error);
}

} // namespace

ConvertedCache::ConvertedCache(QString folder) : folder_(std::move(folder))
{
    QDir().mkpath(folder_);
    // Partial files left by a run that was killed are never taken for conversions; those an
    // hour old belong to no running conversion.
    const QDateTime stale = QDateTime::currentDateTimeUtc().addSecs(-3600);
    for (const QFileInfo &entry : QDir(folder_).entryInfoList({QStringLiteral("*.partial.*")}, QDir::Files)) {
        if (entry.lastModified() < stale)
            QFile::remove(entry.filePath());
    }
}

QString ConvertedCache::DefaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/converted");
}

Expected<QString> ConvertedCache::PathFor(const QString &source, ConversionTarget target) const
{
    const std::optional<FileSystem::FileStatus> status = FileSystem::StatusOf(source);
    if (!status)
        return Expected<QString>::Failure(source + QStringLiteral(": cannot read the source"));
    return PathFor(source, status->size, status->mtimeNs, target);
}

QString ConvertedCache::PathFor(const QString &source, qint64 size, qint64 mtimeNs,
                                ConversionTarget target) const
{
    constexpr qint64 kNsPerMs = 1000000;
    QCryptographicHash key(QCryptographicHash::Sha1);
    // The path is made absolute and cleaned, so different spellings of one path share a
    // conversion.
    key.addData(FileSystemName::Encode(QDir::cleanPath(QDir::current().absoluteFilePath(source))));
    // The zero bytes keep the parts apart: without them path "a1" with size 23 and path "a12" with
    // size 3 would feed the hash the same bytes.
    key.addData(QByteArrayView("\0", 1));
    key.addData(QByteArray::number(size));
    key.addData(QByteArrayView("\0", 1));
    // Whole milliseconds only: 1700000000123456789 ns counts as 1700000000123, so a difference
    // below a millisecond does not change the name.
    key.addData(QByteArray::number(mtimeNs / kNsPerMs));
    return QDir(folder_).filePath(QString::fromLatin1(key.result().toHex()) + QLatin1Char('.')
                                  + ExtensionOf(target));
}

Expected<QString> ConvertedCache::Find(const QString &source, ConversionTarget target) const
{
    Expected<QString> path = PathFor(source, target);
    if (path && !QFileInfo(*path).isFile())
        return Expected<QString>::Failure(source + QStringLiteral(": not converted yet"));
    return path;
}

QString ConvertedCache::PartialPathOf(const QString &cached)
{
    // The extension stays last, so the tag writers know the format.
    const QFileInfo info(cached);
    // "ab12.mp3" becomes "ab12.partial.mp3", which the constructor's cleanup pattern matches. It
    // stays in the same folder, so the final step is a plain rename.
    return info.path() + QLatin1Char('/') + info.completeBaseName() + kPartial + info.suffix();
}

// The order matters: writing tags changes the modification time, so the date is set afterwards,
// and the rename comes last so that nothing unfinished appears under the cached name. The first
// failure skips the remaining steps.
Expected<void> ConvertedCache::Store(const QString &partial, const QString &cached, const QString &source,
                                     ConversionTarget target, const FormatTags &tags)
{
    QString error = writeTags(partial, target, tags);
    if (error.isEmpty()) {
        // Dated like its source: the sync's quick check then finds a copy of it current.
        const std::optional<FileSystem::FileStatus> status = FileSystem::StatusOf(source);
        if (!status || !FileSystem::SetModificationTime(partial, status->mtimeNs))
            error = cached + QStringLiteral(": cannot set the time of the converted file");
    }
    if (error.isEmpty() && !FileSystem::RenameFile(partial, cached))
        error = cached + QStringLiteral(": cannot put the converted file in place");
    if (error.isEmpty())
        return {};
    QFile::remove(partial);
    return Expected<void>::Failure(error);
}
