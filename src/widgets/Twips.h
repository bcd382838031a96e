#pragma once

#include <QWidget>

// Windows were designed in twips; 15 twips make a pixel at 96 dpi.
constexpr int twips(int t) { return t / 15; }

// The designed outer heights include a title bar of about this many pixels.
constexpr int kTitleBarPx = 23;

inline void placeTwips(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(twips(left), twips(top), twips(width), twips(height));
}
