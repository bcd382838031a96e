#pragma once

#include <QString>

#include <optional>

class ActiveProfile;
class LibraryStore;
class TagSource;
class TrackInfo;
struct TagFields;

// Turns a file found by a folder scan, or chosen for import, into a library entry: the
// extension decides audio, video or neither under the current profile; audio entries are
// built from the file's tags, video entries from its name.
class MediaIntake {
public:
    // The profile decides what a file is; names are fixed while fixNames (the live setting
    // value, owned by the caller) says so.
    MediaIntake(LibraryStore &db, TagSource &tags, const ActiveProfile &profile, const QString &fixNames);

    // The search code of library scans and imports.
    static QString AudioCode() { return QStringLiteral("audio"); }
    static QString Unknown() { return QStringLiteral("(Unknown)"); }
    static QString VideoLabel() { return QStringLiteral("(Video)"); }

    // Classifies and adds one file; true when an entry was added.
    bool DSearch_File(const QString &fCode, const QString &fName);
    bool AddMusic(const QString &fName);
    bool AddVideo(const QString &fName);
    // An audio entry built from the file's tags and size, not yet in the library; none when
    // the file cannot be read.
    std::optional<TrackInfo> TrackFromFile(const QString &path);

    // The descriptive fields of an audio entry from its tag values: name-fixed texts,
    // "(Unknown)" for empty ones, and the defaults of a file without tags.
    static void ApplyTags(TrackInfo &track, const TagFields &tags, const QString &fixNames);

private:
    LibraryStore &db_;
    TagSource &tags_;
    const ActiveProfile &profile_;
    const QString &fixNames_;
};
