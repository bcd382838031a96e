/*
 * Shows keyed items in a QTreeWidget and emits ItemChosen when the user picks one. `items_` finds
 * a tree item by its key and has to match the tree's content, while `fixedCount_` marks where the
 * fixed items end and the text-ordered ones begin. Changes made by the program run under
 * `programChange_`, which silences selectionChanged. For the mouse, eventFilter, selectionChanged
 * and clicked cooperate through `pressChangedSelection_` so that one click gives one report.
 */
#include "KeyedTreeList.h"

#include "TextOrder.h"

#include <QEvent>
#include <QScopedValueRollback>
#include <QTreeWidget>

#include <memory>

KeyedTreeList::KeyedTreeList(QTreeWidget *tree, QObject *parent)
    : QObject(parent), tree_(tree), viewport_(tree->viewport())
{
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt's own sorting would move the fixed items and upset the positions AddItem works out.
    tree_->setSortingEnabled(false);
    // Mouse presses are delivered to the viewport, not to the tree itself.
    viewport_->installEventFilter(this);
    // Selection, not the current item: when the current item moves under the mouse the
    // selection has not followed yet, and handlers read the selected item.
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, [this] { selectionChanged(); });
    connect(tree_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { clicked(item); });
}

QString KeyedTreeList::keyOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

// Registers the key at once, so the caller must put the item into the tree or `items_` would hold
// an item the tree lacks.
QTreeWidgetItem *KeyedTreeList::makeItem(const QString &key, const QString &text)
{
    // The tree takes ownership as soon as the caller inserts the item.
    auto *item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, Qt::UserRole, key);
    items_.insert(key, item);
    return item;
}

void KeyedTreeList::Clear()
{
    QScopedValueRollback guard(programChange_, true);
    tree_->clear();
    items_.clear();
    fixedCount_ = 0;
}

void KeyedTreeList::SetContents(const BrowserLists::Contents &contents)
{
    // One repaint for the whole fill.
    tree_->setUpdatesEnabled(false);
    Clear();
    // Clear's own guard has already restored the flag, so it is set again for the fill.
    QScopedValueRollback guard(programChange_, true);
    QList<QTreeWidgetItem *> batch;
    batch.reserve(contents.Fixed.size() + contents.Names.size());
    for (const QList<ListItem> *part : {&contents.Fixed, &contents.Names}) {
        for (const ListItem &item : *part) {
            // makeItem has registered the earlier items of this batch, so a repeated key is
            // dropped here and the first one wins, fixed items before names.
            if (item.Key.isEmpty() || items_.contains(item.Key))
                continue;
            batch.append(makeItem(item.Key, item.Text));
            if (part == &contents.Fixed)
                ++fixedCount_;
        }
    }
    // Nothing is sorted here: the names must arrive in text order, or AddItem's binary search goes
    // wrong.
    tree_->addTopLevelItems(batch);
    tree_->setUpdatesEnabled(true);
}

bool KeyedTreeList::AddItem(const QString &key, const QString &text)
{
    if (key.isEmpty() || items_.contains(key))
        return false;
    QScopedValueRollback guard(programChange_, true);
    // Binary search below the fixed items. With one fixed item, then Abba and Queen, adding Muse
    // starts at 1 to 3: Queen at 2 lowers high to 2, Abba at 1 raises low to 2, and Muse goes in
    // at 2. An equal text lands after those already there.
    int low = fixedCount_;
    int high = tree_->topLevelItemCount();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (TextOrder::Less(text, tree_->topLevelItem(mid)->text(0)))
            high = mid;
        else
            low = mid + 1;
    }
    tree_->insertTopLevelItem(low, makeItem(key, text));
    return true;
}

bool KeyedTreeList::RemoveItem(const QString &key)
{
    QTreeWidgetItem *item = items_.take(key);
    if (!item)
        return false;
    QScopedValueRollback guard(programChange_, true);
    // Qt would move the selection of a one-item list to a neighbour, which the program never
    // chose and whose fill never ran; the list is left without a selection instead.
    if (item->isSelected() || tree_->currentItem() == item) {
        tree_->clearSelection();
        tree_->setCurrentItem(nullptr);
    }
    // Removing a fixed item moves the border up, so that AddItem keeps starting at the first
    // text-ordered item.
    const int index = tree_->indexOfTopLevelItem(item);
    if (index < fixedCount_)
        --fixedCount_;
    // takeTopLevelItem hands ownership back, and the unique_ptr deletes the item on return.
    std::unique_ptr<QTreeWidgetItem> taken(tree_->takeTopLevelItem(index));
    return true;
}

bool KeyedTreeList::Select(const QString &key)
{
    QTreeWidgetItem *item = items_.value(key);
    if (!item)
        return false;
    // No ItemChosen follows, so a caller that wants the matching fill has to start it itself.
    QScopedValueRollback guard(programChange_, true);
    tree_->setCurrentItem(item);
    item->setSelected(true);
    tree_->scrollToItem(item);
    return true;
}

std::optional<ListItem> KeyedTreeList::Selected() const
{
    const QList<QTreeWidgetItem *> selected = tree_->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    return ListItem{keyOf(selected.first()), selected.first()->text(0)};
}

QList<ListItem> KeyedTreeList::Items() const
{
    QList<ListItem> items;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = tree_->topLevelItem(i);
        items.append(ListItem{keyOf(item), item->text(0)});
    }
    return items;
}

bool KeyedTreeList::eventFilter(QObject *watched, QEvent *event)
{
    // Each press starts afresh; selectionChanged sets the flag again if this press moves the
    // selection.
    if (watched == viewport_ && event->type() == QEvent::MouseButtonPress)
        pressChangedSelection_ = false;
    return QObject::eventFilter(watched, event);
}

void KeyedTreeList::selectionChanged()
{
    if (programChange_)
        return;
    const QList<QTreeWidgetItem *> selected = tree_->selectedItems();
    if (selected.isEmpty())
        return;
    // A keyboard choice sets this too, which does no harm because the next press clears it.
    pressChangedSelection_ = true;
    emit ItemChosen(keyOf(selected.first()));
}

void KeyedTreeList::clicked(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // The selection change has already reported this click. A click on the item that was already
    // selected changes nothing and goes on to be reported below, so it can refresh the lists.
    if (pressChangedSelection_) {
        pressChangedSelection_ = false;
        return;
    }
    emit ItemChosen(keyOf(item));
}
