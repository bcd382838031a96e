#pragma once

#include "formats/ConversionTarget.h"
#include "formats/FormatTags.h"
#include "platform/Expected.h"

#include <QString>

// Converted copies of tracks, kept between syncs and shared by every card: one file per
// version of a source (its path, size and modification time) and target format. A file in
// the cache is always complete: a conversion writes a partial file that only becomes the
// cached one, tagged and dated like its source, when it is whole.
class ConvertedCache {
public:
    // The folder is created when missing.
    explicit ConvertedCache(QString folder);
    // ~/.cache/Quarnell Inc/Velmora/converted (the per-user cache location).
    static QString DefaultFolder();

    const QString &Folder() const { return folder_; }

    // Where the conversion of the source as it is now lives; fails when the source cannot be
    // read (then nothing can be converted).
    Expected<QString> PathFor(const QString &source, ConversionTarget target) const;
    // The same for a source whose size and modification time are known already.
    QString PathFor(const QString &source, qint64 size, qint64 mtimeNs, ConversionTarget target) const;
    // That file; fails when it has not been made.
    Expected<QString> Find(const QString &source, ConversionTarget target) const;
    // The partial file a conversion into `cached` writes.
    static QString PartialPathOf(const QString &cached);

    // Puts a finished partial file in place: the tags written, the source's modification time
    // given, then renamed to `cached`. On a failure the partial file is removed.
    static Expected<void> Store(const QString &partial, const QString &cached, const QString &source,
                         ConversionTarget target, const FormatTags &tags);

private:
    QString folder_;
};
