#pragma once

#include <QString>
#include <QtGlobal>

// "hh:mm:ss" for a count of seconds; hours are not limited to two digits (3725 -> 01:02:05).
QString FormatDuration(qint64 seconds);

// The decimal text of n with a "0" in front when it is one character long.
QString TwoDigits(qint64 n);
