#include "DeviceNaming.h"

#include "NumberPattern.h"
#include "device/DeviceProfile.h"
#include "library/TrackInfo.h"

#include <algorithm>
#include <utility>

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

// The first `limit` characters; a character outside the BMP is never cut in half, since half
// of one has no file-system spelling and would never match the listing.
QString limited(const QString &text, qsizetype limit)
{
    if (limit <= 0 || limit >= text.size())
        return text;
    if (text.at(limit - 1).isHighSurrogate())
        --limit;
    return text.left(limit);
}

// UTF-8 bytes of one UTF-16 unit: a surrogate is half of a four-byte character.
qsizetype utf8Bytes(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return 1;
    if (u < 0x800)
        return 2;
    return c.isSurrogate() ? 2 : 3;
}

qsizetype utf8Bytes(const QString &text)
{
    qsizetype bytes = 0;
    for (const QChar c : text)
        bytes += utf8Bytes(c);
    return bytes;
}

// The longest start of text within the limits, never splitting a surrogate pair.
QString cutToFit(const QString &text, qsizetype maxBytes, qsizetype maxUnits)
{
    // Three bytes per unit at most: short texts fit as they are.
    if (text.size() * 3 <= maxBytes && text.size() <= maxUnits)
        return text;
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size()
                          && text.at(end + 1).isLowSurrogate();
        const qsizetype width = pair ? 2 : 1;
        const qsizetype more = pair ? 4 : utf8Bytes(text.at(end));
        if (bytes + more > maxBytes || end + width > maxUnits)
            break;
        bytes += more;
        end += width;
    }
    return text.left(end);
}

// The stem and extension of a name: the extension is what follows the last "." (not a
// leading one); "" when there is none.
std::pair<QString, QString> splitName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == name.size() - 1)
        return {name, QString()};
    return {name.left(dot), name.mid(dot + 1)};
}

} // namespace

QString DeviceNaming::SafeText(const QString &text)
{
    // Most tag text is safe as it is: it is copied only to change it.
    const auto unsafe = std::find_if(text.cbegin(), text.cend(), unsafeInName);
    if (unsafe == text.cend())
        return text;
    QString safe = text;
    for (qsizetype i = unsafe - text.cbegin(); i < safe.size(); ++i) {
        if (unsafeInName(safe.at(i)))
            safe[i] = QLatin1Char('_');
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

DeviceNaming::Pattern DeviceNaming::parse(const QString &text)
{
    Pattern pattern;
    pattern.text = text;
    pattern.numeric = !text.isEmpty() && !text.contains(kPercent);
    qsizetype scan = text.indexOf(kPercent);
    while (scan >= 0 && scan < text.size()) {
        const qsizetype start = text.indexOf(kPercent, scan);
        if (start < 0)
            break;
        const qsizetype end = text.indexOf(kPercent, start + 1);
        if (end < 0)
            break;
        const QString token = text.mid(start, end - start + 1);
        QString tag;
        QString length;
        ParsePatternToken(token, tag, length);
        // A token with any other tag stays in the name as written.
        static const std::pair<const char *, Tag> kTags[] = {{"ARTIST", Tag::Artist}, {"ALBUM", Tag::Album},
                                                             {"TRACK", Tag::Track}, {"TRACKNO", Tag::TrackNo},
                                                             {"FNUM", Tag::Fnum}};
        for (const auto &[name, value] : kTags) {
            if (tag == QLatin1String(name))
                pattern.tokens.push_back({token, value, lengthLimit(length)});
        }
        // Two tokens need a character between them: the scan resumes past the next one.
        scan = end + 2;
    }
    return pattern;
}

QString DeviceNaming::insertedText(const TrackInfo &track, const Token &token)
{
    switch (token.tag) {
    case Tag::Artist:
        return SafeText(limited(track.Artist, token.limit));
    case Tag::Album:
        return SafeText(limited(track.Album, token.limit));
    case Tag::Track: {
        // An untagged file is titled with its own name (its letter case fixed, maybe): the
        // name without extension goes in, as the file spells it, and the extension is added
        // once, at the end.
        const QString &path = track.FileName();
        const QString &title = track.Title;
        const bool ownName = !title.isEmpty() && path.endsWith(title, Qt::CaseInsensitive)
                             && path.size() > title.size()
                             && path.at(path.size() - title.size() - 1) == QLatin1Char('/');
        return SafeText(limited(ownName ? splitName(path.right(title.size())).first : title, token.limit));
    }
    case Tag::TrackNo:
        // The two-digit form the library file keeps, so a name is the same after a restart
        // as right after a scan.
        return SafeText(track.TrackNo());
    case Tag::Fnum:
        return QString::number(track.Filenum());
    }
    return QString();
}

QString DeviceNaming::tokenName(const TrackInfo &track, const Pattern &pattern, const QString &extension)
{
    // Every occurrence of a token in the name so far is replaced, token by token.
    QString working = pattern.text;
    for (const Token &token : pattern.tokens)
        working.replace(token.text, insertedText(track, token));
    return fitted(working, SafeText(extension));
}

QString DeviceNaming::builtInAudioName(const TrackInfo &track, const QString &extension)
{
    return fitted(SafeText(limited(track.Artist, 3)) + SafeText(limited(track.Album, 3)) + QLatin1Char(' ')
                      + SafeText(track.TrackNo()) + QLatin1Char('-')
                      + QString::number(track.Filenum()),
                  SafeText(extension));
}

QString DeviceNaming::builtInVideoName(const TrackInfo &track, const QString &extension)
{
    return fitted(SafeText(limited(track.NameInFolder(), 10)) + QLatin1Char('-')
                      + QString::number(track.Filenum()),
                  SafeText(extension));
}

// Whatever the profile's pattern and the tags hold, the result stays one plain name inside
// the folder that FAT stores as given and the sync's walk sees: FAT drops trailing dots and
// spaces, and the walk skips names starting with ".".
QString DeviceNaming::fitted(QString stem, const QString &extension, const QString &suffix)
{
    stem.replace(QLatin1Char('/'), QLatin1Char('_'));
    stem.replace(QChar(u'\0'), QLatin1Char('_'));
    QString tail = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    tail.replace(QLatin1Char('/'), QLatin1Char('_'));
    tail.replace(QChar(u'\0'), QLatin1Char('_'));
    if (utf8Bytes(tail) >= kMaxNameBytes || tail.size() >= kMaxNameUnits) {
        stem += tail;
        tail.clear();
    }
    // The stem gives way, never the number or the extension.
    stem = cutToFit(stem, kMaxNameBytes - utf8Bytes(tail) - utf8Bytes(suffix),
                    kMaxNameUnits - tail.size() - suffix.size())
           + suffix;

    for (qsizetype i = 0; i < stem.size() && stem.at(i) == QLatin1Char('.'); ++i)
        stem[i] = QLatin1Char('_');
    if (stem.isEmpty())
        stem = QStringLiteral("_");
    QString name = stem + tail;
    for (qsizetype i = name.size() - 1;
         i >= 0 && (name.at(i) == QLatin1Char('.') || name.at(i) == QLatin1Char(' ')); --i)
        name[i] = QLatin1Char('_');
    return name;
}

QString DeviceNaming::NumberedName(const QString &name, qsizetype number)
{
    const auto [stem, extension] = splitName(name);
    return fitted(stem, extension, QStringLiteral(" (%1)").arg(number));
}

DeviceNaming::DeviceNaming(const DeviceProfile *profile)
    : hasProfile_(profile != nullptr)
{
    if (profile) {
        audio_ = parse(profile->AudioNamePattern);
        video_ = parse(profile->VideoNamePattern);
    }
}

QString DeviceNaming::Name(const TrackInfo &track, MediaType type, const QString &extension) const
{
    if (!hasProfile_ || type == MediaType::Unsupported)
        return QString();
    const QString ext = extension.isEmpty() ? track.FileExt() : extension;
    const bool audio = type == MediaType::Audio;
    const Pattern &pattern = audio ? audio_ : video_;
    if (pattern.text.isEmpty())
        return audio ? builtInAudioName(track, ext) : builtInVideoName(track, ext);
    if (pattern.numeric) {
        // A numeric pattern writes its own extension, if any.
        const auto [stem, extension] = splitName(NumberPattern::Format(track.Filenum(), pattern.text));
        return fitted(stem, extension);
    }
    return tokenName(track, pattern, ext);
}

QString DeviceNaming::MobileName(const TrackInfo &track, const DeviceProfile *profile)
{
    if (!profile)
        return QString();
    bool supported = false;
    return DeviceNaming(profile).Name(track, profile->ExtType(track.FileExt(), supported));
}
