#pragma once

#include <QPushButton>
#include <QString>

#include <algorithm>
#include <initializer_list>

// A button of a panel's designed row: as wide as its caption needs, named for assistive
// tools (and tests) by its caption without the access key's "&".
inline QPushButton *makePanelButton(QWidget *parent, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    return button;
}

// The widest button of the row sets the width of all, as the designed row of equal buttons.
inline void sameWidth(std::initializer_list<QPushButton *> buttons)
{
    int width = 0;
    for (QPushButton *button : buttons)
        width = std::max(width, button->sizeHint().width());
    for (QPushButton *button : buttons)
        button->setMinimumWidth(width);
}
