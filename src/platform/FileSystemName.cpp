#include "FileSystemName.h"

namespace FileSystemName {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;
constexpr char16_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at bytes[at], or 0 when there is none. Overlong
// forms, surrogates and code points past U+10FFFF are not valid.
qsizetype validSequenceAt(QByteArrayView bytes, qsizetype at)
{
    const auto byte = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    unsigned char low = 0x80;  // the range of the second byte
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i) {
        if (!isContinuation(byte(at + i)))
            return 0;
    }
    return length;
}

// The code point of a valid sequence.
char32_t codePointOf(QByteArrayView sequence)
{
    const auto lead = static_cast<unsigned char>(sequence[0]);
    if (sequence.size() == 1)
        return lead;
    char32_t point = lead & (0x7F >> sequence.size());
    for (qsizetype i = 1; i < sequence.size(); ++i)
        point = (point << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3F);
    return point;
}

} // namespace

QString Decode(QByteArrayView bytes)
{
    // QString::fromUtf8 drops a byte order mark at the start, which is part of a name here.
    if (bytes.isValidUtf8() && !bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes);
    QString name;
    name.reserve(bytes.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype length = validSequenceAt(bytes, at);
        if (length == 0) {
            name += EscapeOf(static_cast<unsigned char>(bytes[at]));
            ++at;
            continue;
        }
        const char32_t point = codePointOf(bytes.sliced(at, length));
        name += QStringView(QChar::fromUcs4(point));
        at += length;
    }
    return name;
}

QChar EscapeOf(unsigned char byte)
{
    return QChar(static_cast<char16_t>(kEscapeBase + byte));
}

bool IsEscapedByteAt(QStringView name, qsizetype i)
{
    const char16_t c = name[i].unicode();
    return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF
           && !(i > 0 && name[i - 1].isHighSurrogate());
}

char EscapedByteAt(QStringView name, qsizetype i)
{
    return static_cast<char>(name[i].unicode() - kEscapeBase);
}

bool HasEscapedBytes(QStringView name)
{
    // Names are checked on every write of the library: one plain pass finds the common case,
    // a name without any escape-range character, before anything looks closer.
    const char16_t *text = name.utf16();
    bool candidate = false;
    for (qsizetype i = 0; i < name.size(); ++i)
        candidate |= text[i] >= kEscapeBase + 0x80 && text[i] <= kEscapeBase + 0xFF;
    if (!candidate)
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (IsEscapedByteAt(name, i))
            return true;
    }
    return false;
}

QByteArray Encode(QStringView name)
{
    if (!HasEscapedBytes(name))
        return name.toUtf8();
    QByteArray bytes;
    bytes.reserve(name.size() * 3);
    qsizetype start = 0;  // the text not yet encoded
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!IsEscapedByteAt(name, i))
            continue;
        bytes += name.sliced(start, i - start).toUtf8();
        bytes += EscapedByteAt(name, i);
        start = i + 1;
    }
    bytes += name.sliced(start).toUtf8();
    return bytes;
}

QString Displayable(QStringView name)
{
    QString text = name.toString();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsEscapedByteAt(text, i))
            text[i] = QChar(kReplacement);
    }
    return text;
}

QUrl LocalFileUrl(const QString &path)
{
    if (!HasEscapedBytes(path))
        return QUrl::fromLocalFile(path);
    return QUrl::fromEncoded("file://" + Encode(path).toPercentEncoding("/"));
}

} // namespace FileSystemName
