#include "TextLineCodec.h"

#include "platform/FileSystemName.h"

#include <QStringDecoder>

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Windows-1252 is Latin-1 except for 0x80..0x9F. The five bytes it leaves undefined map to
// the control characters of the same number, as Windows itself maps them.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QString TextLineCodec::FromWindows1252(QByteArrayView line)
{
    QString text(line.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = QChar(byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : char16_t(byte));
    }
    return text;
}

QString TextLineCodec::Decode(QByteArrayView line)
{
    if (!line.isValidUtf8())
        return FromWindows1252(line);
    // QString::fromUtf8 would drop a U+FEFF at the start of each line.
    if (!line.startsWith(kByteOrderMark))
        return QString::fromUtf8(line);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return utf8(line);
}

QByteArrayView TextLineCodec::WithoutByteOrderMark(QByteArrayView fileStart)
{
    return fileStart.startsWith(kByteOrderMark) ? fileStart.sliced(3) : fileStart;
}

QString TextLineCodec::DecodePath(QByteArrayView line)
{
    return line.startsWith('/') ? FileSystemName::Decode(line) : Decode(line);
}

QByteArray TextLineCodec::EncodePath(QStringView path)
{
    return FileSystemName::Encode(path);
}
