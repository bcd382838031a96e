#include "ImportFilter.h"

namespace {

// The part after the first "|" (the whole text when there is none).
QString afterFirstBar(const QString &text)
{
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    return bar < 0 ? text : text.mid(bar + 1);
}

} // namespace

QString ImportFilter::FilterString(const QString &audioFilter, const QString &videoFilter)
{
    const QString patterns = afterFirstBar(audioFilter) + QLatin1Char(';') + afterFirstBar(videoFilter);
    return QStringLiteral("Supported Media (") + patterns + QStringLiteral(")|") + patterns
           + QLatin1Char('|') + audioFilter + QLatin1Char('|') + videoFilter;
}

QStringList ImportFilter::DialogFilters(const QString &filterString)
{
    // Description and pattern list alternate. The dialog takes a filter's patterns from its
    // last parenthesised, space-separated group and, with details hidden, shows the rest.
    const QStringList parts = filterString.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &pattern : patterns)
            pattern = pattern.trimmed();
        patterns.removeAll(QString());
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        filters << parts.at(i) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}
