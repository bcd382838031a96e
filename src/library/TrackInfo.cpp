/*
 * Keeps a path as a shared folder part and the entry's own name, cut by FilePathParts and put
 * together again by FileName(). Track and disc numbers are stored unpadded and padded on reading,
 * so Desc() and WriteString() give the padded form.
 */
#include "TrackInfo.h"

#include "DbLineCodec.h"
#include "FileExtension.h"
#include "FilePathParts.h"
#include "NumberFormat.h"
#include "TextPool.h"

#include <algorithm>

void TrackInfo::SetFileName(const QString &name)
{
    const FilePathParts parts = FilePathParts::Of(name);
    folder_ = SharedText(parts.folder);
    name_ = parts.name.toString();
}

void TrackInfo::SetFileName(QStringView name, TextPool &texts)
{
    const FilePathParts parts = FilePathParts::Of(name);
    folder_ = texts.Share(parts.folder);
    name_ = parts.name.toString();
}

FilePathParts TrackInfo::FileNameParts() const
{
    return {folder_.text(), name_};
}

const QString &TrackInfo::StoredTrackNo() const
{
    // Static because a reference is returned, and because RowGroups compares storage: entries
    // without a number must all yield this same text.
    static const QString zero = QStringLiteral("0");
    return trackNo_.isEmpty() ? zero : trackNo_.text();
}

void TrackInfo::SetTrackNo(const SharedText &value)
{
    trackNo_ = value == QLatin1String("0") ? SharedText() : value;
}

void TrackInfo::SetDiscNo(const SharedText &value)
{
    discNo_ = value.isEmpty() ? SharedText(QStringLiteral("0")) : value;
}

// "7" reads as "07"; "12" and the empty text stay as they are.
QString TrackInfo::padded(const QString &stored)
{
    return stored.size() == 1 ? QLatin1Char('0') + stored : stored;
}

QString TrackInfo::SizeText() const
{
    return FileSize == kSizeNotAsked ? QString() : NumberFormat::FileSize(FileSize);
}

qint64 TrackInfo::SizeOnDiskOf(qint64 size, qint64 clusterSize)
{
    if (clusterSize <= 0)
        clusterSize = 16384;
    // With 4096-byte units, 5000 bytes give 8192, and exactly 4096 also give 8192. A size of 0 or
    // kSizeNotAsked counts as one unit.
    return (std::max<qint64>(size, 0) / clusterSize + 1) * clusterSize;
}

qint64 TrackInfo::SizeOnDisk(qint64 clusterSize) const
{
    return SizeOnDiskOf(FileSize, clusterSize);
}

QString TrackInfo::FileExt() const
{
    // A name without a dot reads as it always did, from the whole path.
    return ExtensionOfPath(name_.contains(QLatin1Char('.')) ? name_ : FileName());
}

QString TrackInfo::Desc() const
{
    return Artist.text().left(30) + QLatin1String(" - ") + Album + QLatin1String(" - ") + TrackNo()
           + QLatin1Char(' ') + Title;
}

QString TrackInfo::WriteString() const
{
    return DbLineCodec::Join({FileName(), Genre, AlbumArtist, Artist, Album, Year, TrackNo(), Title,
                              DiscNo(), QString::number(filenum_)});
}
