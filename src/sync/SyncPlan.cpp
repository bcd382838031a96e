/*
 * Turns a finished plan into counts, sizes and wording, without changing it. The totals are worked
 * out from the deletion and transfer lists on each call, so they follow whatever the lists hold at
 * that moment. Summary joins the SummaryParts, and both the confirmation question and the dry
 * run's lines embed Summary, so the same totals appear in all of them.
 */
#include "SyncPlan.h"

#include "library/NumberFormat.h"

#include <algorithm>
#include <numeric>

namespace {

// Only 1 takes the singular; 0 reads "0 files".
QString files(qint64 count)
{
    return count == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(count);
}

QString countAndSize(const QString &what, qint64 count, qint64 bytes)
{
    return what + QStringLiteral(": ") + files(count) + QStringLiteral(" (")
           + NumberFormat::ByteCount(static_cast<double>(bytes)) + QLatin1Char(')');
}

QString sizeOf(qint64 bytes)
{
    return QStringLiteral("%1 bytes").arg(bytes);
}

} // namespace

qint64 SyncPlan::StaleCount() const
{
    // Old spellings of a selected track's file are not stale and stay out of the Delete totals, so
    // deletions can be non-empty while this returns 0.
    return std::count_if(deletions.begin(), deletions.end(), [](const Deletion &d) { return d.stale; });
}

qint64 SyncPlan::StaleBytes() const
{
    // The sum takes the type of the start value: a plain 0 would add up in int and overflow past 2
    // GB.
    return std::accumulate(deletions.begin(), deletions.end(), qint64(0),
                           [](qint64 sum, const Deletion &d) { return sum + (d.stale ? d.size : 0); });
}

qint64 SyncPlan::CopyCount() const
{
    return std::count_if(transfers.begin(), transfers.end(), [](const Transfer &t) { return !t.replaces; });
}

qint64 SyncPlan::CopyBytes() const
{
    // A track still to be converted adds its estimated size, so the total can be approximate.
    return std::accumulate(transfers.begin(), transfers.end(), qint64(0),
                           [](qint64 sum, const Transfer &t) { return sum + (t.replaces ? 0 : t.size); });
}

qint64 SyncPlan::ReplaceCount() const
{
    // Each transfer is either a copy or a replacement, so the two counts add up to
    // transfers.size().
    return static_cast<qint64>(transfers.size()) - CopyCount();
}

qint64 SyncPlan::ReplaceBytes() const
{
    // Adds the new files' sizes, not the oldSize they free.
    return std::accumulate(transfers.begin(), transfers.end(), qint64(0),
                           [](qint64 sum, const Transfer &t) { return sum + (t.replaces ? t.size : 0); });
}

qint64 SyncPlan::ConversionCount() const
{
    return std::count_if(transfers.begin(), transfers.end(), [](const Transfer &t) { return t.conversion.has_value(); });
}

bool SyncPlan::NeedsConfirmation() const
{
    const qint64 stale = StaleCount();
    // Doubling avoids the rounding of a division: 3 stale of 5 files asks (6 > 5), 2 of 4 does not
    // (4 > 4 is false).
    return stale > kMaxDeletionsUnasked || stale * 2 > playerFiles;
}

QStringList SyncPlan::SummaryParts() const
{
    QStringList parts{countAndSize(QStringLiteral("Delete"), StaleCount(), StaleBytes()),
                      countAndSize(QStringLiteral("Copy"), CopyCount(), CopyBytes()),
                      countAndSize(QStringLiteral("Replace"), ReplaceCount(), ReplaceBytes())};
    // Converted tracks are already counted under Copy or Replace, so this part overlaps them and
    // must not be added to them.
    if (ConversionCount() > 0)
        parts.append(QStringLiteral("Convert: ") + files(ConversionCount()));
    return parts;
}

QString SyncPlan::Summary() const
{
    return SummaryParts().join(QStringLiteral("   "));
}

QString SyncPlan::ConfirmationText() const
{
    return QStringLiteral("This sync would delete %1 of the %2 on the player (%3).")
               .arg(files(StaleCount()), files(playerFiles),
                    NumberFormat::ByteCount(static_cast<double>(StaleBytes())))
           + QStringLiteral("\r\n") + Summary() + QStringLiteral("\r\n")
           + QStringLiteral("Delete them and sync?");
}

QStringList SyncPlan::Lines() const
{
    QStringList lines;
    for (const QString &leftover : leftovers)
        lines.append(QStringLiteral("remove leftover ") + leftover);
    for (const Deletion &deletion : deletions) {
        if (deletion.stale)
            lines.append(QStringLiteral("delete ") + deletion.path + QStringLiteral(" (")
                         + sizeOf(deletion.size) + QLatin1Char(')'));
    }
    for (const Transfer &transfer : transfers) {
        // Tested before replaces because a transfer can be both; the replaced size then goes into
        // the same line.
        if (transfer.conversion) {
            lines.append(QStringLiteral("convert ") + transfer.original + QStringLiteral(" -> ")
                         + transfer.destination + QStringLiteral(" (about ") + sizeOf(transfer.size)
                         + (transfer.replaces ? QStringLiteral(", replacing ") + sizeOf(transfer.oldSize) : QString())
                         + QLatin1Char(')'));
        } else if (transfer.replaces) {
            lines.append(QStringLiteral("replace ") + transfer.destination + QStringLiteral(" (")
                         + sizeOf(transfer.oldSize) + QStringLiteral(" -> ") + sizeOf(transfer.size)
                         + QStringLiteral(") from ") + transfer.original);
        } else {
            lines.append(QStringLiteral("copy ") + transfer.original + QStringLiteral(" -> ")
                         + transfer.destination + QStringLiteral(" (") + sizeOf(transfer.size)
                         + QLatin1Char(')'));
        }
    }
    for (const TimeFix &fix : timeFixes)
        lines.append(QStringLiteral("set time ") + fix.path);
    // The range is looked up before the loop variable comes into scope, so it names the member.
    for (const Blocked &blocked : blocked)
        lines.append(QStringLiteral("cannot write ") + blocked.path + QStringLiteral(": ") + blocked.reason);
    lines.append(Summary());
    return lines;
}
