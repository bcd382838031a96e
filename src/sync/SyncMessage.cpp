/*
 * Flattens the message and its detail lines into one CRLF-separated string.
 */
#include "SyncMessage.h"

QString SyncMessage::ShownText(qsizetype limit) const
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = Text;
    const qsizetype shown = limit < 0 ? Details.size() : qMin(limit, Details.size());
    for (qsizetype i = 0; i < shown; ++i)
        text += crlf + Details.at(i);
    // 25 details with a limit of 20 add "... and 5 more."
    if (shown < Details.size())
        text += crlf + QStringLiteral("... and %1 more.").arg(Details.size() - shown);
    return text;
}
