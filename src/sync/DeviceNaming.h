#pragma once

#include <QString>

class TrackInfo;
class DeviceProfile;

// The file name a track gets on the player, from its tags and file number under the
// profile's naming pattern or the built-in names. Every name keeps to what a FAT player can
// hold and the sync can see: at most 255 bytes and 255 UTF-16 units, no leading "." and no
// trailing "." or space. SelectionNames turns these into the names of a whole selection,
// numbering the ones that would collide.
class DeviceNaming {
public:
    static constexpr qsizetype kMaxNameBytes = 255;
    static constexpr qsizetype kMaxNameUnits = 255;

    // The name without folder; "" when the profile does not support the track (or there is
    // no profile). Never holds a path separator and is never "." or "..".
    static QString MobileName(const TrackInfo &track, const DeviceProfile *profile);

    // The name with " (n)" before its extension, cut to fit like any other name.
    static QString NumberedName(const QString &name, qsizetype number);

    // Splits a token such as %ARTIST{8}% into its tag (ARTIST) and length text (8);
    // %ALBUM% gives ALBUM and 0.
    static void ParsePatternToken(const QString &token, QString &tag, QString &length);

    // Tag text made safe inside a file name: path separators, NUL, control characters and
    // the characters FAT rejects become "_".
    static QString SafeText(const QString &text);

    // A name as a FAT player compares it: letter case ignored.
    static QString FatFold(const QString &name);

private:
    static QString tokenName(const TrackInfo &track, const QString &pattern);
    static QString insertedText(const TrackInfo &track, const QString &tag, const QString &length,
                                bool &known);
    static QString builtInAudioName(const TrackInfo &track);
    static QString builtInVideoName(const TrackInfo &track);
    // Stem, suffix and extension ("" for none) joined into a name that keeps the rules
    // above; only the stem is cut.
    static QString fitted(QString stem, const QString &extension,
                          const QString &suffix = QString());
};
