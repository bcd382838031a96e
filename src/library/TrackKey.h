#pragma once

#include <QString>
#include <QtGlobal>

// A library entry's run-local key, "t1", "t2", ...: kept as its number (a library holds a
// million of them) and read as the text the rest of the program passes around.
class TrackKey {
public:
    TrackKey() = default;
    explicit TrackKey(qint64 number) : number_(number) {}
    // The key a text names ("t" in either case and the number, spelt without leading
    // zeros); the empty key when it names none.
    static TrackKey FromText(const QString &text);

    // 0 for an entry that joined no collection.
    qint64 Number() const { return number_; }
    // Spelt in place: lists of a hundred thousand keys are made at once (Add All).
    QString Text() const
    {
        if (number_ <= 0)
            return QString();
        QChar digits[20];
        qsizetype count = 0;
        for (qint64 rest = number_; rest > 0; rest /= 10)
            digits[count++] = QChar(u'0' + static_cast<char16_t>(rest % 10));
        QString text(count + 1, Qt::Uninitialized);
        QChar *out = text.data();
        *out++ = QLatin1Char('t');
        while (count > 0)
            *out++ = digits[--count];
        return text;
    }
    operator QString() const { return Text(); }

    bool operator==(const TrackKey &other) const = default;
    bool operator==(const QString &text) const { return Text() == text; }

private:
    qint64 number_ = 0;
};

inline TrackKey TrackKey::FromText(const QString &text)
{
    if (text.size() < 2 || text.at(0).toLower() != QLatin1Char('t'))
        return {};
    bool ok = false;
    const QStringView digits = QStringView(text).sliced(1);
    const qint64 number = digits.toLongLong(&ok);
    // Only the canonical spelling names a key ("t01" is not "t1").
    if (!ok || number <= 0 || QString::number(number) != digits)
        return {};
    return TrackKey(number);
}
