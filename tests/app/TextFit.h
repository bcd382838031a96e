#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QWidget>

// Finds the captions of a window that do not fit their boxes: every visible label, button,
// check box and frame title is measured with its own font against the room its widget gives
// it. Each finding names the widget's class, its text and the two sizes.
namespace TextFit {

inline QString finding(const QWidget *widget, const QString &text, QSize needed, QSize room)
{
    return QStringLiteral("%1 \"%2\" needs %3x%4 in %5x%6")
        .arg(QString::fromLatin1(widget->metaObject()->className()), text)
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height());
}

inline bool fits(QSize needed, QSize room)
{
    return needed.width() <= room.width() && needed.height() <= room.height();
}

inline QString labelProblem(const QLabel *label)
{
    const QString text = label->text();
    if (text.isEmpty() || label->textFormat() == Qt::RichText)
        return QString();
    // QLabel draws its text in the contents rect less its margin (the indent only applies
    // to one side and is 0 here).
    const int margin = label->margin();
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    int flags = static_cast<int>(label->alignment());
    if (label->wordWrap())
        flags |= Qt::TextWordWrap;
    const QSize needed = label->fontMetrics().boundingRect(room, flags, text).size();
    return fits(needed, room.size()) ? QString() : finding(label, text, needed, room.size());
}

inline QString buttonProblem(const QAbstractButton *button)
{
    const QString text = button->text();
    if (text.isEmpty())
        return QString();
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    const QSize needed = button->fontMetrics().size(Qt::TextShowMnemonic, text);
    if (qobject_cast<const QCheckBox *>(button))
        contents = QStyle::SE_CheckBoxContents;
    const QRect room = button->style()->subElementRect(contents, &option, button);
    return fits(needed, room.size()) ? QString() : finding(button, text, needed, room.size());
}

inline QString groupBoxProblem(const QGroupBox *box)
{
    const QString title = box->title();
    if (title.isEmpty())
        return QString();
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = title;
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect room = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                    QStyle::SC_GroupBoxLabel, box);
    const QSize needed = box->fontMetrics().size(Qt::TextShowMnemonic, title);
    // The label rect may be wider than the box; what counts is the part inside it.
    const QRect inside = room.intersected(box->rect());
    return fits(needed, inside.size()) ? QString() : finding(box, title, needed, inside.size());
}

// A widget that reaches past its window's edge is cut by it.
inline QString outsideProblem(const QWidget *window, const QWidget *widget)
{
    const QRect place(widget->mapTo(window, QPoint(0, 0)), widget->size());
    if (window->rect().contains(place))
        return QString();
    return QStringLiteral("%1 reaches past the window: %2,%3 %4x%5 in %6x%7")
        .arg(QString::fromLatin1(widget->metaObject()->className()))
        .arg(place.x())
        .arg(place.y())
        .arg(place.width())
        .arg(place.height())
        .arg(window->width())
        .arg(window->height());
}

// Every problem found in the window's visible captions; empty when all fit.
inline QStringList Problems(const QWidget *window)
{
    QStringList problems;
    const auto widgets = window->findChildren<QWidget *>();
    for (const QWidget *widget : widgets) {
        if (!widget->isVisibleTo(window) || widget->isWindow())
            continue;
        QString problem;
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            problem = labelProblem(label);
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            problem = buttonProblem(button);
        else if (const auto *box = qobject_cast<const QGroupBox *>(widget))
            problem = groupBoxProblem(box);
        if (problem.isEmpty() && (qobject_cast<const QLabel *>(widget) || qobject_cast<const QAbstractButton *>(widget)))
            problem = outsideProblem(window, widget);
        if (!problem.isEmpty())
            problems << problem;
    }
    return problems;
}

} // namespace TextFit
