#pragma once

#include <QString>
#include <QtGlobal>

// Every size, duration and rate the program shows, one function per kind of text. Decimal
// texts take the user's locale separator and never a thousands separator.
class NumberFormat {
public:
    // A track's size in the track list: Kb while at most 1024 Kb (up to seven significant
    // digits, "3.417969 Kb"), else Mb with two decimals ("4.77 Mb").
    static QString FileSize(qint64 bytes);
    // A byte count in the mobile-library label and the sync's messages: Kb (two decimals)
    // while the rounded Kb value is above -1024 and at most 1024, else Mb; shortest text
    // ("1.5 Kb", "1024 Kb", "-12.5 Mb").
    static QString ByteCount(double bytes);
    // A transfer rate: the byte count per second ("1.5 Mb/s").
    static QString Rate(double bytesPerSecond);
    // A remaining time, "hh:mm:ss"; the hours are not limited to two digits (3725 gives
    // "01:02:05"); a negative count shows as none.
    static QString Duration(qint64 seconds);
    // A playing position or length, "m:ss"; the minutes go on past 59 (3725 s gives "62:05").
    // Unreadable or negative times show as "0:00".
    static QString PlayTime(double seconds);
    // Elapsed seconds as the end of a sync reports them: the shortest text that reads back
    // as the same single-precision value ("2.5", "0"); an unreadable time gives "0".
    static QString Seconds(double seconds);
    // A volume's capacity in the list of players, in the locale's units with one decimal
    // ("7.4 GB").
    static QString VolumeSize(qint64 bytes);
};
