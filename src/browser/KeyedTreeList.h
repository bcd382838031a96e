#pragma once

#include "KeyedList.h"

#include <QHash>
#include <QObject>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// A keyed list shown in a tree widget: adding a key the list holds is refused. Reports the
// user's choice of an item (click or keyboard), never a choice made by the program.
class KeyedTreeList : public QObject, public KeyedList {
    Q_OBJECT
public:
    explicit KeyedTreeList(QTreeWidget *tree, QObject *parent = nullptr);

    void Clear() override;
    void SetContents(const BrowserLists::Contents &contents) override;
    bool AddItem(const QString &key, const QString &text) override;
    bool RemoveItem(const QString &key) override;
    bool Contains(const QString &key) const { return items_.contains(key); }

    bool Select(const QString &key) override;
    std::optional<ListItem> Selected() const override;
    QList<ListItem> Items() const;

signals:
    void ItemChosen(const QString &key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void selectionChanged();
    void clicked(QTreeWidgetItem *item);
    static QString keyOf(const QTreeWidgetItem *item);
    QTreeWidgetItem *makeItem(const QString &key, const QString &text);

    QTreeWidget *tree_;
    QWidget *viewport_;
    QHash<QString, QTreeWidgetItem *> items_;
    int fixedCount_ = 0;
    bool programChange_ = false;
    // Set when a mouse press changed the selection, so the click that follows is not
    // reported a second time.
    bool pressChangedSelection_ = false;
};
