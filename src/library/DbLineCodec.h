#pragma once

#include <QString>
#include <QStringList>

// Joins and splits the "|"-separated lines of Db.txt.
//
// A field may hold "|", CR or LF (a title "Live | Acoustic"), or a file name may hold bytes that
// are not UTF-8 (kept as FileSystemName escapes). Such a line is written with its fields
// percent-escaped ("%" "%25", "|" "%7C", CR "%0D", LF "%0A", an undecodable byte "%80".."%FF")
// and one extra last field "%" that marks it; an older reader still finds the ten fields in
// their places. Every other line is written and read verbatim, so files without such
// characters look exactly as before.
//
// The escaped line is plain ASCII, so Db.txt stays valid UTF-8 and such a line is never taken
// for a Windows-1252 one; and since a marked line always writes "%" as "%25", an older marked
// line never holds "%80".."%FF" of its own.
class DbLineCodec {
public:
    // The fields joined by "|", escaped and marked only when one of them needs it.
    static QString Join(const QStringList &fields);
    // The fields of a line as written: a marked line comes back decoded and without its marker.
    static QStringList Split(const QString &line);

    static bool NeedsEscaping(const QString &field);
    static QString Escape(const QString &field);
    static QString Unescape(const QString &field);

    static constexpr int kRecordFields = 10;
};
