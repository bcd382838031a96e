#pragma once

#include <QLayout>
#include <QSize>
#include <QWidget>

#include <algorithm>

// A window opens at its designed size (designed in twips, 15 to a pixel at 96 dpi), or larger
// where its captions need more room with the fonts in use. Qt's window limits ignore
// height-for-width, so the height its wrapped texts need at that width is added here.
inline void resizeToDesigned(QWidget *window, QSize designed)
{
    QLayout *layout = window->layout();
    if (layout)
        layout->activate();
    QSize size = designed.expandedTo(window->minimumSizeHint());
    if (layout && layout->hasHeightForWidth())
        size.setHeight(std::max(size.height(), layout->totalHeightForWidth(size.width())));
    window->resize(size);
}
