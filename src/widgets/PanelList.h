#pragma once

#include <QAbstractItemView>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

// A panel's list of one or more columns without a tree, where the user picks several items.
inline QTreeWidget *makePanelList(QWidget *parent, const QStringList &headers, const QString &name)
{
    auto *list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setHeaderLabels(headers);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setAccessibleName(name);
    return list;
}
