/*
 * Reads profiles from text with one profile per line and keeps them in file order. Loading from a
 * file passes its bytes to the text loader, which cuts and decodes lines; addLine splits the
 * fields, and CreateProfile checks them and appends the profile. Lines that fail a check are
 * dropped without stopping the load.
 */
#include "ProfileList.h"

#include "library/TextLineCodec.h"

#include <QFile>

void ProfileList::LoadProfiles(const QString &fileName)
{
    // Cleared before opening, so a failed open cannot leave the previous profiles in place.
    profiles_.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    LoadProfilesFromText(file.readAll());
}

void ProfileList::LoadProfilesFromText(QByteArrayView text)
{
    profiles_.clear();
    text = TextLineCodec::WithoutByteOrderMark(text);
    qsizetype start = 0;
    // For "A\r\nB" the first pass takes bytes 0 to 2, trims the CR and moves start to 3; the
    // second finds no LF, takes "B" up to the end and moves start past it.
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        QByteArrayView line = text.sliced(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        // The limit counts undecoded bytes, after the CR is removed.
        if (line.size() <= kMaxLineLength)
            addLine(TextLineCodec::Decode(line));
        start = end + 1;
    }
}

void ProfileList::addLine(const QString &line)
{
    // Expects key, title, audio folder, extensions and name pattern, the same three for video,
    // then an optional auto-detect flag. Eight fields mean the flag is off; other counts, such as
    // a blank line's single field, are ignored.
    const QStringList f = line.split(QLatin1Char('|'));
    if (f.size() == 8)
        CreateProfile(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], QStringLiteral("0"));
    else if (f.size() == 9)
        CreateProfile(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]);
}

// The first profile with a key wins over later ones. The returned pointer refers into the vector,
// so adding another profile or reloading may invalidate it.
const DeviceProfile *ProfileList::CreateProfile(const QString &Key, const QString &Title,
                                                const QString &APath, const QString &AExt,
                                                const QString &AName, const QString &VPath,
                                                const QString &VExt, const QString &VName,
                                                const QString &AutoDetect)
{
    // An empty key could never be stored as the chosen profile: "" means none chosen.
    if (Key.isEmpty() || Find(Key))
        return nullptr;
    DeviceProfile profile;
    profile.Key = Key;
    profile.Title = Title;
    profile.VideoPath = VPath;
    // Still working on a local object, so a failure here or below leaves the list untouched.
    // Entries are not trimmed: "mp3, wma" stores " wma" with its space.
    if (!profile.SetVExtensions(VExt.isEmpty() ? QStringList() : VExt.split(QLatin1Char(','))))
        return nullptr;
    profile.VideoNamePattern = VName;
    profile.AudioPath = APath;
    if (!profile.SetAExtensions(AExt.isEmpty() ? QStringList() : AExt.split(QLatin1Char(','))))
        return nullptr;
    profile.AudioNamePattern = AName;
    profile.AutoDetect = AutoDetect == QLatin1String("1");
    profiles_.push_back(profile);
    return &profiles_.back();
}

const DeviceProfile *ProfileList::Find(const QString &key) const
{
    for (const DeviceProfile &profile : profiles_) {
        if (profile.Key == key)
            return &profile;
    }
    return nullptr;
}
