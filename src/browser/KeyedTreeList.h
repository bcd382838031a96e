#pragma once

#include "BrowserLists.h"
#include "ListItem.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

class QTreeWidget;
class QTreeWidgetItem;

// A one-column list whose items carry keys, each key held at most once: adding a key the
// list holds is refused. Fixed items stay on top in the order added; the others are kept in
// text order. Reports the user's choice of an item (click or keyboard), never a choice made
// by the program.
class KeyedTreeList : public QObject {
    Q_OBJECT
public:
    explicit KeyedTreeList(QTreeWidget *tree, QObject *parent = nullptr);

    void Clear();
    // Replaces the items.
    void SetContents(const BrowserLists::Contents &contents);
    // Adds an item at its place in text order; false when the key is held or empty.
    bool AddItem(const QString &key, const QString &text);
    bool RemoveItem(const QString &key);
    bool Contains(const QString &key) const { return items_.contains(key); }

    // Makes the item the selected one; false when the key is not held.
    bool Select(const QString &key);
    std::optional<ListItem> Selected() const;
    QList<ListItem> Items() const;

    QTreeWidget *widget() const { return tree_; }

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
