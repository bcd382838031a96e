/*
 * Turns a record's fields into one bar-separated line and back. Join leaves a line plain unless
 * some field needs escaping; then it escapes every field and appends a lone "%" as a marker. Split
 * decodes only lines that carry the marker, so plain lines may hold percent signs as they are. For
 * example, "a|b" and "c" join as "a%7Cb|c|%".
 */
#include "DbLineCodec.h"

#include "platform/FileSystemName.h"

namespace {

const QChar kBar = QLatin1Char('|');
const QLatin1String kMarker("%");

// The four characters that are escaped, with their two hex digits.
struct Escaped {
    QChar plain;
    const char *code;
};
constexpr Escaped kEscapes[] = {{u'%', "25"}, {u'|', "7C"}, {u'\r', "0D"}, {u'\n', "0A"}};

} // namespace

// A percent sign alone is no reason to escape: in an unmarked line "100%" is read back unchanged.
bool DbLineCodec::NeedsEscaping(const QString &field)
{
    for (const QChar c : field) {
        if (c == kBar || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return true;
    }
    return FileSystemName::HasEscapedBytes(field);
}

QString DbLineCodec::Escape(const QString &field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        if (FileSystemName::IsEscapedByteAt(field, i)) {
            // The cast keeps a byte such as E9 from becoming negative where char is signed, so it
            // is written as "%E9".
            const auto byte = static_cast<unsigned char>(FileSystemName::EscapedByteAt(field, i));
            out += QLatin1Char('%') + QString::number(byte, 16).toUpper();
            continue;
        }
        bool replaced = false;
        for (const Escaped &e : kEscapes) {
            if (c == e.plain) {
                out += QLatin1Char('%') + QLatin1String(e.code);
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += c;
    }
    return out;
}

QString DbLineCodec::Unescape(const QString &field)
{
    QString out;
    out.reserve(field.size());
    // A single pass never decodes its own output: "%257C" becomes "%7C", not a bar.
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        bool decoded = false;
        // Both digits must lie within the field, so a "%" nearer the end stays literal.
        if (c == QLatin1Char('%') && i + 2 < field.size()) {
            const QString code = field.mid(i + 1, 2).toUpper();
            for (const Escaped &e : kEscapes) {
                if (code == QLatin1String(e.code)) {
                    out += e.plain;
                    i += 2;
                    decoded = true;
                    break;
                }
            }
            // Two hex digits of 80 or more: one byte of a file name that is not UTF-8.
            bool hex = false;
            const uint byte = code.toUInt(&hex, 16);
            // Codes below 80 other than the four above are not decoded: "%41" stays "%41".
            if (!decoded && hex && byte >= 0x80) {
                out += FileSystemName::EscapeOf(static_cast<unsigned char>(byte));
                i += 2;
                decoded = true;
            }
        }
        // Anything else, a stray "%" included, is kept as it stands.
        if (!decoded)
            out += c;
    }
    return out;
}

QString DbLineCodec::Join(const QStringList &fields)
{
    bool escape = false;
    // One field that needs it switches the whole line, because the marker applies to all fields.
    for (const QString &field : fields)
        escape = escape || NeedsEscaping(field);
    if (!escape)
        return fields.join(kBar);
    QStringList escaped;
    escaped.reserve(fields.size() + 1);
    for (const QString &field : fields)
        escaped << Escape(field);
    escaped << kMarker;
    return escaped.join(kBar);
}

QStringList DbLineCodec::Split(const QString &line)
{
    QStringList fields = line.split(kBar);
    // The field count matters too: a plain record whose last field is "%" has one field fewer and
    // is not taken for a marked one.
    const bool marked = fields.size() == kRecordFields + 1 && fields.last() == kMarker;
    if (!marked)
        return fields;
    fields.removeLast();
    for (QString &field : fields)
        field = Unescape(field);
    return fields;
}
