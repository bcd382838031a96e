#pragma once

#include <QString>
#include <QtGlobal>

// A library entry's run-local key, "t1", "t2", ...: kept as its number (a library holds a
// million of them) and read as the text the rest of the program passes around.
class TrackKey {
public:
    TrackKey() = default;
    explicit TrackKey(qint64 number) : number_(number) {}

    // 0 for an entry that joined no collection.
    qint64 Number() const { return number_; }
    QString Text() const { return number_ > 0 ? QLatin1Char('t') + QString::number(number_) : QString(); }
    operator QString() const { return Text(); }

    bool operator==(const TrackKey &other) const = default;
    bool operator==(const QString &text) const { return Text() == text; }

private:
    qint64 number_ = 0;
};
