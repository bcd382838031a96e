#pragma once

#include <QString>

// A byte count for the mobile-library label and the sync messages: Kb (two decimals) while
// the rounded Kb value is above -1024 and at most 1024, else Mb; shortest decimal text with
// the user's locale separator ("1.5 Kb", "1024 Kb", "-12.5 Mb").
QString Bytes2Neat(double bytes);

// The shortest decimal text of a value already rounded as wanted, with the locale separator
// and no thousands separators.
QString NeatDecimal(double value, int decimals);
