#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <QString>

#include <algorithm>

// Shows a word-wrapped text. The label keeps at least `width` and the room the text needs at
// that width, including a word too long to wrap, so no window size or layout can cut it; Qt's
// window limits would otherwise not account for the wrapped height.
inline void setWrappedText(QLabel *label, const QString &text, int width)
{
    label->setWordWrap(true);
    label->setText(text);
    const QMargins margins = label->contentsMargins();
    const int frame = 2 * label->margin();
    const int room = width - margins.left() - margins.right() - frame;
    const QRect needed = label->fontMetrics().boundingRect(
        QRect(0, 0, std::max(room, 1), 100000), Qt::TextWordWrap | label->alignment(), text);
    label->setMinimumSize(std::max(room, needed.width()) + margins.left() + margins.right() + frame,
                          needed.height() + margins.top() + margins.bottom() + frame);
}
