#pragma once

#include "device/MediaType.h"

#include <QString>

#include <vector>

class TrackInfo;
class DeviceProfile;

// The file name a track gets on the player, from its tags and file number under the
// profile's naming pattern or the built-in names. Every name keeps to what a FAT player can
// hold and the sync can see: at most 255 bytes and 255 UTF-16 units, no leading "." and no
// trailing "." or space. SelectionNames turns these into the names of a whole selection,
// numbering the ones that would collide (compared as FatName compares). A namer reads the profile's patterns once and then
// names any number of tracks.
class DeviceNaming {
public:
    static constexpr qsizetype kMaxNameBytes = 255;
    static constexpr qsizetype kMaxNameUnits = 255;

    explicit DeviceNaming(const DeviceProfile *profile);

    // The name of a track of this type (audio or video) without folder; "" for an
    // unsupported type or when there is no profile. Never holds a path separator and is
    // never "." or "..". extension replaces the file's own ("" keeps it): a track converted
    // for the player is named as the file it becomes.
    QString Name(const TrackInfo &track, MediaType type, const QString &extension = QString()) const;

    // The name of one track under the profile; "" when the profile does not support it.
    static QString MobileName(const TrackInfo &track, const DeviceProfile *profile);

    // The name with " (n)" before its extension, cut to fit like any other name.
    static QString NumberedName(const QString &name, qsizetype number);

    // Splits a token such as %ARTIST{8}% into its tag (ARTIST) and length text (8);
    // %ALBUM% gives ALBUM and 0.
    static void ParsePatternToken(const QString &token, QString &tag, QString &length);

    // Tag text made safe inside a file name: path separators, NUL, control characters and
    // the characters FAT rejects become "_".
    static QString SafeText(const QString &text);

private:
    enum class Tag { Artist, Album, Track, TrackNo, Fnum };
    struct Token {
        QString text;  // as written in the pattern, e.g. %ARTIST{8}%
        Tag tag;
        qsizetype limit;
    };
    // A pattern read once: built in (empty), numeric (no "%"), or text with tokens.
    struct Pattern {
        QString text;
        bool numeric = false;
        std::vector<Token> tokens;  // the known ones, in the order the scan finds them
    };

    static Pattern parse(const QString &pattern);
    static QString insertedText(const TrackInfo &track, const Token &token);
    static QString tokenName(const TrackInfo &track, const Pattern &pattern, const QString &extension);
    static QString builtInAudioName(const TrackInfo &track, const QString &extension);
    static QString builtInVideoName(const TrackInfo &track, const QString &extension);
    // Stem, suffix and extension ("" for none) joined into a name that keeps the rules
    // above; only the stem is cut.
    static QString fitted(QString stem, const QString &extension,
                          const QString &suffix = QString());

    bool hasProfile_ = false;
    Pattern audio_;
    Pattern video_;
};
