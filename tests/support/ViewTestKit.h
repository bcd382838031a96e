#pragma once

#include "PanelControls.h"
#include "app/MainWindow.h"
#include "browser/LibraryBrowser.h"
#include "browser/TrackRow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

// Clicks, reads and dialog handling on the real widgets of the main window.
namespace ViewTestKit {

using namespace PanelControls;

inline QStringList texts(const QTreeWidget *list)
{
    QStringList result;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        result << list->topLevelItem(i)->text(0);
    return result;
}

inline QString selectedText(const QTreeWidget *list)
{
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text(0);
}

// Clicks the item showing the text; false when the list has none.
inline bool clickItem(QTreeWidget *list, const QString &text)
{
    const QList<QTreeWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    list->scrollToItem(found.first());
    const QRect rect = list->visualItemRect(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    return true;
}

inline QStringList rowKeys(const LibraryBrowser &browser, const QTreeView *view)
{
    QStringList keys;
    const QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        keys << model->index(row, 0).data().toString();
    Q_UNUSED(browser);
    return keys;
}

// The first track row showing the title, -1 when none does.
inline int rowWithTitle(const QTreeView *view, const QString &title)
{
    const QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, TrackRow::Title).data().toString() == title)
            return row;
    return -1;
}

inline QStringList headings(const QTreeView *view)
{
    QStringList result;
    for (int column = 0; column < view->model()->columnCount(); ++column)
        result << view->model()->headerData(column, Qt::Horizontal).toString();
    return result;
}

inline void clickRow(QTreeView *view, int row, Qt::KeyboardModifiers modifiers = {})
{
    const QModelIndex index = view->model()->index(row, 7);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualRect(index).center());
}

// What a message box showed before the helper pressed its default button.
struct SeenMessage {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Watches for the next message box and closes it, recording what it said.
class MessageCatcher : public QObject {
public:
    MessageCatcher()
    {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen_.append({box->windowTitle(), box->text(), box->icon()});
            box->accept();
        });
        timer_.start();
    }
    const QList<SeenMessage> &seen() const { return seen_; }

private:
    QTimer timer_;
    QList<SeenMessage> seen_;
};

} // namespace ViewTestKit
