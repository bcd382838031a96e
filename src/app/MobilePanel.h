#pragma once

#include <QGroupBox>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class MobileController;
class MobileSelection;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTimer;
class QTreeWidgetItem;

// The "Mobile Library" frame: the list of the mobile library's entries, the label with the
// selection's figures and the buttons << Remove, << Remove All and Sync It, over the
// controller of the mobile library and its sync.
class MobilePanel : public QGroupBox {
    Q_OBJECT
public:
    // The list shows the controller's entries whenever the controller says they changed.
    MobilePanel(MobileController &controller, QWidget *parent = nullptr);
    ~MobilePanel() override;

    // A sync runs (or a long change of the selection): the buttons are disabled.
    void SetSyncLocked(bool locked);

signals:
    void removeClicked(const QStringList &keys);
    void removeAllClicked();
    void syncClicked();
    // A long fill of the list wants the selection's controls locked (and later free again).
    void lockWanted(bool locked);

private:
    void build();
    void connectTo(MobileController &controller);
    void fill(size_t first);
    void fillSome();
    void append();
    void showStats(const QString &text);
    void selectItem(const QString &key, bool selected);
    QStringList selectedKeys() const;

    const MobileSelection &entries_;
    QTreeWidget *list_ = nullptr;
    QLabel *space_ = nullptr;
    QPushButton *remove_ = nullptr;
    QPushButton *removeAll_ = nullptr;
    QPushButton *sync_ = nullptr;
    QHash<QString, QTreeWidgetItem *> items_;
    // A long fill adds its items a slice at a time, from the event loop; a newer fill starts
    // over.
    QTimer *filler_ = nullptr;
    size_t next_ = 0;
    bool fillLocked_ = false;
    bool locked_ = false;
};
