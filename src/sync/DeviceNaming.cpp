#include "DeviceNaming.h"

#include "NumberPattern.h"
#include "device/DeviceProfile.h"
#include "library/TrackInfo.h"

namespace {

const QChar kPercent = QLatin1Char('%');

bool unsafeInName(QChar c)
{
    static const QString kFatRejects = QStringLiteral("\\/:*?\"<>|");
    return c.unicode() < 0x20 || kFatRejects.contains(c);
}

// A length text that is not a whole number above 0 means no limit.
qsizetype lengthLimit(const QString &length)
{
    bool ok = false;
    const qlonglong n = length.toLongLong(&ok);
    return ok && n > 0 ? static_cast<qsizetype>(qMin<qlonglong>(n, 1 << 20)) : 0;
}

QString limited(const QString &text, qsizetype limit)
{
    return limit > 0 ? text.left(limit) : text;
}

} // namespace

QString DeviceNaming::SafeText(const QString &text)
{
    QString safe = text;
    for (QChar &c : safe) {
        if (unsafeInName(c))
            c = QLatin1Char('_');
    }
    return safe;
}

void DeviceNaming::ParsePatternToken(const QString &token, QString &tag, QString &length)
{
    const qsizetype open = token.indexOf(QLatin1Char('{'));
    if (open < 0) {
        tag = token.mid(1, token.size() - 2);
        length = QStringLiteral("0");
        return;
    }
    tag = token.mid(1, open - 1);
    const qsizetype close = token.indexOf(QLatin1Char('}'), open + 1);
    // A "{" without its "}" reads as no limit.
    length = close < 0 ? QStringLiteral("0") : token.mid(open + 1, close - open - 1);
}

QString DeviceNaming::insertedText(const TrackInfo &track, const QString &tag,
                                   const QString &length, bool &known)
{
    known = true;
    if (tag == QLatin1String("ARTIST"))
        return SafeText(limited(track.Artist, lengthLimit(length)));
    if (tag == QLatin1String("ALBUM"))
        return SafeText(limited(track.Album, lengthLimit(length)));
    if (tag == QLatin1String("TRACK"))
        return SafeText(limited(track.Title, lengthLimit(length)));
    if (tag == QLatin1String("TRACKNO"))
        return SafeText(track.StoredTrackNo());
    if (tag == QLatin1String("FNUM"))
        return QString::number(track.Filenum());
    known = false;
    return QString();
}

QString DeviceNaming::tokenName(const TrackInfo &track, const QString &pattern)
{
    QString working = pattern;
    qsizetype scan = pattern.indexOf(kPercent);
    while (scan >= 0 && scan < pattern.size()) {
        const qsizetype start = pattern.indexOf(kPercent, scan);
        if (start < 0)
            break;
        const qsizetype end = pattern.indexOf(kPercent, start + 1);
        if (end < 0)
            break;
        const QString token = pattern.mid(start, end - start + 1);
        QString tag;
        QString length;
        ParsePatternToken(token, tag, length);
        bool known = false;
        const QString text = insertedText(track, tag, length, known);
        if (known)
            working.replace(token, text);
        // Two tokens need a character between them: the scan resumes past the next one.
        scan = end + 2;
    }
    return working + QLatin1Char('.') + SafeText(track.FileExt());
}

QString DeviceNaming::builtInAudioName(const TrackInfo &track)
{
    return SafeText(track.Artist.left(3)) + SafeText(track.Album.left(3)) + QLatin1Char(' ')
           + SafeText(track.TrackNo()) + QLatin1Char('-') + QString::number(track.Filenum())
           + QLatin1Char('.') + SafeText(track.FileExt());
}

QString DeviceNaming::builtInVideoName(const TrackInfo &track)
{
    return SafeText(track.sFilename().left(10)) + QLatin1Char('-')
           + QString::number(track.Filenum()) + QLatin1Char('.') + SafeText(track.FileExt());
}

// Whatever the profile's pattern holds, the result stays one plain name inside the folder.
QString DeviceNaming::finished(QString name)
{
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QChar(u'\0'), QLatin1Char('_'));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name.fill(QLatin1Char('_'), qMax<qsizetype>(1, name.size()));
    return name;
}

QString DeviceNaming::MobileName(const TrackInfo &track, const DeviceProfile *profile)
{
    if (!profile)
        return QString();
    bool supported = false;
    const MediaType type = profile->ExtType(track.FileExt(), supported);
    if (type == MediaType::Unsupported)
        return QString();

    const bool audio = type == MediaType::Audio;
    const QString &pattern = audio ? profile->AudioNamePattern : profile->VideoNamePattern;
    if (pattern.isEmpty())
        return finished(audio ? builtInAudioName(track) : builtInVideoName(track));
    if (!pattern.contains(kPercent))
        return finished(NumberPattern::Format(track.Filenum(), pattern));
    return finished(tokenName(track, pattern));
}
