/*
 * Turns a volume's UUID text or its file-system ID into signed decimal text. Both routes reduce
 * their input to 32 bits and end in identity, which maps 0 to no result.
 */
#include "VolumeSerial.h"

QString VolumeSerial::Signed(quint32 value)
{
    return QString::number(static_cast<qint32>(value));
}

namespace {

std::optional<QString> identity(quint32 value)
{
    if (value == 0)
        return std::nullopt;
    return VolumeSerial::Signed(value);
}

} // namespace

std::optional<QString> VolumeSerial::FromUuid(const QString &uuid)
{
    QString hex = uuid;
    hex.remove(QLatin1Char('-'));
    // After this check and the digit check below, word() reads full 8-digit groups, so toUInt can
    // neither fail nor overflow.
    if (hex.isEmpty() || hex.size() % 8 != 0)
        return std::nullopt;
    for (const QChar c : hex) {
        const char16_t u = c.unicode();
        const bool digit = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f')
                           || (u >= u'A' && u <= u'F');
        if (!digit)
            return std::nullopt;
    }

    const auto word = [&hex](qsizetype i) { return hex.mid(i * 8, 8).toUInt(nullptr, 16); };
    const qsizetype words = hex.size() / 8;
    if (words == 1)
        return identity(word(0));
    // The text has its high digits first, so the second word is the low half.
    if (words == 2)
        return identity(word(1));
    quint32 folded = 0;
    for (qsizetype i = 0; i < words; ++i)
        folded ^= word(i);
    return identity(folded);
}

std::optional<QString> VolumeSerial::FromFsid(quint64 fsid)
{
    // XORs the two halves; equal halves, such as 0x0000000100000001, cancel to 0 and give nothing.
    return identity(static_cast<quint32>(fsid ^ (fsid >> 32)));
}
