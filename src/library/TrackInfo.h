#pragma once

#include "SharedText.h"
#include "TrackKey.h"

#include <QString>
#include <QtGlobal>

struct FilePathParts;
class TextPool;
class Tracks;

// One library entry: an audio or video file with the fields shown in the views, written to
// the database and used to name the file on the player. An entry the library holds is read
// only: a change goes through the library (LibraryStore::Change), which keeps its indexes.
class TrackInfo {
public:
    // Read and assigned as QStrings; entries of the library share equal texts.
    SharedText Artist;
    SharedText AlbumArtist;
    SharedText Album;
    QString Title;
    SharedText Genre;
    SharedText Year;
    TrackKey Key;
    // In bytes; kSizeNotAsked from the library file's load until the start-up check asks the
    // file, so the window can show the library first.
    qint64 FileSize = 0;
    static constexpr qint64 kSizeNotAsked = -1;

    // The file's full path: the entry's identity.
    QString FileName() const { return folder_.isEmpty() ? name_ : folder_.text() + name_; }
    void SetFileName(const QString &name);

    // File number, unique within the library; used in names on the player.
    qint64 Filenum() const { return filenum_; }
    void SetFilenum(qint64 number) { filenum_ = number; }

    // Track and disc numbers: "" is stored as "0"; a one-character value reads zero-padded.
    QString TrackNo() const { return padded(StoredTrackNo()); }
    // The track number text as stored, without padding (device names use it).
    const QString &StoredTrackNo() const;
    void SetTrackNo(const SharedText &value);
    QString DiscNo() const { return padded(discNo_); }
    void SetDiscNo(const SharedText &value);

    QString SizeText() const;
    // The space the file takes on a volume with this allocation unit.
    qint64 SizeOnDisk(qint64 clusterSize) const;
    // The file's name without its folder.
    const QString &NameInFolder() const { return name_; }
    QString FileExt() const;
    QString Desc() const;
    // The entry's database line: ten fields joined by "|" (escaped only when a field holds
    // "|", CR or LF).
    QString WriteString() const;

    // Size rounded up to whole allocation units, plus a whole unit when already a multiple.
    static qint64 SizeOnDiskOf(qint64 size, qint64 clusterSize);

private:
    friend class Tracks;
    friend class LibraryDatabase;
    static QString padded(const QString &stored);
    // The path cut into the folder part and the name, as the library indexes it.
    FilePathParts FileNameParts() const;
    // SetFileName for the database reader: the folder part taken from the pool.
    void SetFileName(QStringView name, TextPool &texts);

    // The path's parts (FilePathParts): the folder part is shared by the folder's entries.
    SharedText folder_;
    QString name_;
    qint64 filenum_ = 0;
    // "0" is held as the empty text: a new record makes no copy of it.
    SharedText trackNo_;
    SharedText discNo_;
};
