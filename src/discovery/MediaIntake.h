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
    bool DSearch_File(const QString &code, const QString &path);
    bool AddMusic(const QString &path);
    bool AddVideo(const QString &path);
    // The entry a file makes under the profile, not yet in the library and without a file
    // number; none when the file is no media or cannot be read. It reads the file only, so
    // a scan builds entries on several threads at once (the tag source must allow that).
    std::optional<TrackInfo> EntryFor(const QString &path);
    // Adds an entry EntryFor built, with the next free file number, unless the library holds
    // its file by now; true when added.
    bool Join(TrackInfo entry);
    // An audio entry built from the file's tags and size, not yet in the library and without
    // a file number; none when the file cannot be read.
    std::optional<TrackInfo> TrackFromFile(const QString &path);
    // A video entry built from the file's name and size, the same way.
    std::optional<TrackInfo> VideoFromFile(const QString &path);

    // The descriptive fields of an audio entry from its tag values: name-fixed texts,
    // "(Unknown)" for empty ones, and the defaults of a file without tags.
    static void ApplyTags(TrackInfo &track, const TagFields &tags, const QString &fixNames);

private:
    LibraryStore &db_;
    TagSource &tags_;
    const ActiveProfile &profile_;
    const QString &fixNames_;
};
