#include "MobilePanel.h"

#include "sync/MobileController.h"
#include "sync/MobileLibrary.h"
#include "widgets/PanelButton.h"
#include "widgets/PanelList.h"
#include "widgets/ShownText.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

MobilePanel::MobilePanel(MobileController &controller, QWidget *parent)
    : QGroupBox(QStringLiteral("Mobile Library"), parent), entries_(controller.library().RemoteLib()),
      filler_(new QTimer(this))
{
    filler_->setSingleShot(true);
    filler_->setInterval(0);
    connect(filler_, &QTimer::timeout, this, &MobilePanel::fillSome);
    setAccessibleName(QStringLiteral("Mobile Library"));
    build();
    connectTo(controller);
}

void MobilePanel::build()
{
    list_ = makePanelList(this, {QStringLiteral("Title")}, QStringLiteral("Mobile Tracks"));
    // Empty until the selection's figures are known (a question about the card may come
    // first); two lines tall from the start, so the frame does not jump when they arrive.
    space_ = new QLabel(this);
    space_->setAccessibleName(QStringLiteral("Space"));
    space_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    space_->setMinimumHeight(2 * space_->fontMetrics().lineSpacing());
    remove_ = makePanelButton(this, QStringLiteral("<< &Remove"));
    removeAll_ = makePanelButton(this, QStringLiteral("<< Remove All"));
    sync_ = makePanelButton(this, QStringLiteral("&Sync It"));
    sync_->setMinimumWidth(161);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(space_);
    buttons->addStretch(1);
    for (QPushButton *button : {remove_, removeAll_, sync_})
        buttons->addWidget(button);
    auto *mobile = new QVBoxLayout(this);
    mobile->setSpacing(4);
    mobile->addWidget(list_, 1);
    mobile->addLayout(buttons);
}

void MobilePanel::connectTo(MobileController &controller)
{
    connect(remove_, &QPushButton::clicked, this, [this] { emit removeClicked(selectedKeys()); });
    connect(removeAll_, &QPushButton::clicked, this, &MobilePanel::removeAllClicked);
    connect(sync_, &QPushButton::clicked, this, &MobilePanel::syncClicked);
    connect(this, &MobilePanel::removeClicked, &controller, &MobileController::Remove);
    connect(this, &MobilePanel::removeAllClicked, &controller, &MobileController::RemoveAll);
    connect(this, &MobilePanel::syncClicked, &controller, [&controller] { controller.SyncIt(); });
    connect(this, &MobilePanel::lockWanted, &controller,
            [&controller](bool locked) { controller.LockSync(!locked); });

    connect(&controller, &MobileController::entriesChanged, this, [this] { fill(0); });
    connect(&controller, &MobileController::entriesAdded, this, &MobilePanel::append);
    connect(&controller, &MobileController::statsChanged, this, &MobilePanel::showStats);
    connect(&controller, &MobileController::itemSelected, this, &MobilePanel::selectItem);
    connect(&controller, &MobileController::syncLockChanged, this, &MobilePanel::SetSyncLocked);
}

void MobilePanel::SetSyncLocked(bool locked)
{
    locked_ = locked;
    for (QPushButton *button : {sync_, remove_, removeAll_})
        button->setEnabled(!locked);
}

QStringList MobilePanel::selectedKeys() const
{
    QStringList keys;
    for (const QTreeWidgetItem *item : list_->selectedItems())
        keys.append(item->data(0, Qt::UserRole).toString());
    return keys;
}

// Entries the library only appended (the usual Add) join the end of the list.
void MobilePanel::append()
{
    const auto listed = static_cast<size_t>(list_->topLevelItemCount());
    fill(listed == static_cast<size_t>(items_.size()) ? listed : 0);
}

MobilePanel::~MobilePanel() = default;

// Fills the list from the given entry on (0: anew). A long fill hands its items to the list a
// slice of a few milliseconds (and a few thousand items) at a time, the window's events running in between (the list lays
// out all its items after each slice, so a slice stays short). Meanwhile the controls that
// change the selection are locked, and a change of the entries fills the list anew, which
// ends this fill.
void MobilePanel::fill(size_t first)
{
    if (first == 0) {
        items_.clear();
        list_->clear();
    }
    next_ = first;
    fillSome();
}

void MobilePanel::fillSome()
{
    constexpr size_t kBatch = 512;
    constexpr size_t kSliceItems = 8 * kBatch;
    constexpr qint64 kSliceMs = 8;
    QElapsedTimer slice;
    slice.start();
    const std::vector<MobileEntry> &entries = entries_.Entries();
    const size_t sliceEnd = std::min(entries.size(), next_ + kSliceItems);
    while (next_ < sliceEnd && slice.elapsed() < kSliceMs) {
        const size_t end = std::min(sliceEnd, next_ + kBatch);
        std::vector<std::unique_ptr<QTreeWidgetItem>> made;
        made.reserve(end - next_);
        for (; next_ < end; ++next_) {
            made.push_back(std::make_unique<QTreeWidgetItem>(QStringList{entries[next_].Text}));
            made.back()->setData(0, Qt::UserRole, entries[next_].Key);
        }
        // The list owns its items.
        QList<QTreeWidgetItem *> items;
        items.reserve(static_cast<qsizetype>(made.size()));
        for (std::unique_ptr<QTreeWidgetItem> &item : made) {
            items_.insert(item->data(0, Qt::UserRole).toString(), item.get());
            items.append(item.release());
        }
        list_->addTopLevelItems(items);
    }
    if (next_ < entries.size()) {
        if (!fillLocked_ && !locked_) {
            fillLocked_ = true;
            emit lockWanted(true);
        }
        filler_->start();
        return;
    }
    if (std::exchange(fillLocked_, false))
        emit lockWanted(false);
}

void MobilePanel::showStats(const QString &text)
{
    space_->setText(shownText(text));
}

void MobilePanel::selectItem(const QString &key, bool selected)
{
    QTreeWidgetItem *item = items_.value(key);
    if (!item)
        return;
    item->setSelected(selected);
    if (selected)
        list_->scrollToItem(item);
}
