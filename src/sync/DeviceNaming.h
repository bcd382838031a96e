#pragma once

#include <QString>

class TrackInfo;
class DeviceProfile;

// The file name a track gets on the player, from its tags and file number under the
// profile's naming pattern or the built-in names. The same function names the copy and
// decides whether a file on the player is selected, so the two always agree.
class DeviceNaming {
public:
    // The name without folder; "" when the profile does not support the track (or there is
    // no profile). Never holds a path separator and is never "." or "..".
    static QString MobileName(const TrackInfo &track, const DeviceProfile *profile);

    // Splits a token such as %ARTIST{8}% into its tag (ARTIST) and length text (8);
    // %ALBUM% gives ALBUM and 0.
    static void ParsePatternToken(const QString &token, QString &tag, QString &length);

    // Tag text made safe inside a file name: path separators, NUL, control characters and
    // the characters FAT rejects become "_".
    static QString SafeText(const QString &text);

private:
    static QString tokenName(const TrackInfo &track, const QString &pattern);
    static QString insertedText(const TrackInfo &track, const QString &tag, const QString &length,
                                bool &known);
    static QString builtInAudioName(const TrackInfo &track);
    static QString builtInVideoName(const TrackInfo &track);
    static QString finished(QString name);
};
