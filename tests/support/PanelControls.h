#pragma once

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QString>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

// The controls of the main window's panels, found as a user's assistive tool finds them: by
// the accessible names the panels give them (a button's caption without its "&").
namespace PanelControls {

// The one control of the type under the name below root; nullptr when there is none or the
// name is not unique.
template <class Control>
Control *named(const QWidget *root, const QString &name)
{
    Control *found = nullptr;
    const auto controls = root->findChildren<Control *>();
    for (Control *control : controls) {
        if (control->accessibleName() != name)
            continue;
        if (found)
            return nullptr;
        found = control;
    }
    return found;
}

inline QPushButton *button(const QWidget *root, const QString &name)
{
    return named<QPushButton>(root, name);
}

// The lists, labels and frames of the panels, under the plain names the panels give them.
inline QTreeWidget *artistList(const QWidget *root)
{
    return named<QTreeWidget>(root, QStringLiteral("Album Artists"));
}
inline QTreeWidget *albumList(const QWidget *root) { return named<QTreeWidget>(root, QStringLiteral("Albums")); }
inline QTreeView *trackList(const QWidget *root) { return named<QTreeView>(root, QStringLiteral("Tracks")); }
inline QProgressBar *progressBar(const QWidget *root)
{
    return named<QProgressBar>(root, QStringLiteral("Progress"));
}
inline QGroupBox *libraryFrame(const QWidget *root)
{
    return named<QGroupBox>(root, QStringLiteral("Local Library"));
}
inline QTreeWidget *mobileList(const QWidget *root)
{
    return named<QTreeWidget>(root, QStringLiteral("Mobile Tracks"));
}
inline QLabel *spaceLabel(const QWidget *root) { return named<QLabel>(root, QStringLiteral("Space")); }
inline QLabel *positionLabel(const QWidget *root) { return named<QLabel>(root, QStringLiteral("Position")); }
inline QSlider *seekSlider(const QWidget *root) { return named<QSlider>(root, QStringLiteral("Seek")); }
// The preview's position timer (not a control: found by its object name).
inline QTimer *positionTimer(const QWidget *root)
{
    return root->findChild<QTimer *>(QStringLiteral("positionTimer"));
}

// A menu of the menu bar by its caption ("&Media"); nullptr when there is none.
inline QMenu *menu(const QMainWindow &window, const QString &caption)
{
    for (QAction *action : window.menuBar()->actions())
        if (action->text() == caption)
            return action->menu();
    return nullptr;
}

// A command of a menu by the two captions ("&Media", "&Sync Media"); nullptr when there is none.
inline QAction *command(const QMainWindow &window, const QString &menuCaption, const QString &caption)
{
    QMenu *found = menu(window, menuCaption);
    if (!found)
        return nullptr;
    for (QAction *action : found->actions())
        if (action->text() == caption)
            return action;
    return nullptr;
}

} // namespace PanelControls
