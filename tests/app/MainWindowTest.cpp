#include "app/AboutInfo.h"
#include "app/MainWindow.h"
#include "app/SettingsStore.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// The shell: captions, access keys, the menu tree and the About texts.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void menuTree();
    void buttonCaptions_data();
    void buttonCaptions();
    void aboutHasTwoLinesWithBuildVersion();
    void fixNamesToggleStoresOneThenZero();

private:
    QTemporaryDir dir_;
};

void MainWindowTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
}

static QStringList actionTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

void MainWindowTest::menuTree()
{
    MainWindow window(dir_.path());
    QStringList menus;
    for (QAction *action : window.menuBar()->actions())
        menus << action->text();
    QCOMPARE(menus, (QStringList{"&File", "&Media", "&Db", "&Help"}));
    QCOMPARE(actionTexts(window.mnuFile), (QStringList{"&Import", "-", "&Exit"}));
    QCOMPARE(actionTexts(window.mnuMedia),
             (QStringList{"&Sync Media", "&Full Sync Media", "-", "&Choose Media Profile",
                          "&Automatically Fix Names", "Convert for the &player", "-", "&Media Folders", "&Directories"}));
    QVERIFY(window.mnuMediaFixNames->isCheckable());
    QVERIFY(!window.mnuMediaDirectories->isVisible());
    QCOMPARE(actionTexts(window.mnuDb), (QStringList{"&Edit Db", "&Re-read ID3 Data"}));
    QCOMPARE(actionTexts(window.mnuHelp), (QStringList{"&About"}));
}

void MainWindowTest::buttonCaptions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("MediaFolders") << "MediaFolders" << "&Media Folders";
    QTest::newRow("Import") << "Import" << "&Import Media";
    QTest::newRow("Edit") << "Edit" << "&Edit db";
    QTest::newRow("Play") << "Play" << "Play";
    QTest::newRow("StopPlay") << "StopPlay" << "Stop";
    QTest::newRow("AddAll") << "AddAll" << "Add All >>";
    QTest::newRow("Add") << "Add" << "&Add >>";
    QTest::newRow("Remove") << "Remove" << "<< &Remove";
    QTest::newRow("RemoveAll") << "RemoveAll" << "<< Remove All";
    QTest::newRow("SyncBtn") << "SyncBtn" << "&Sync It";
}

void MainWindowTest::buttonCaptions()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    MainWindow window(dir_.path());
    const QHash<QString, QPushButton *> buttons{
        {"MediaFolders", window.MediaFolders}, {"Import", window.Import}, {"Edit", window.Edit},
        {"Play", window.Play}, {"StopPlay", window.StopPlay}, {"AddAll", window.AddAll},
        {"Add", window.Add}, {"Remove", window.Remove}, {"RemoveAll", window.RemoveAll},
        {"SyncBtn", window.SyncBtn}};
    QCOMPARE(buttons.value(name)->text(), caption);
    QCOMPARE(window.windowTitle(), QStringLiteral("Velmora Library"));
    QCOMPARE(window.mobileFrame->title(), QStringLiteral("Mobile Library"));
}

void MainWindowTest::aboutHasTwoLinesWithBuildVersion()
{
    QCOMPARE(AboutInfo::Title(), QStringLiteral("About Velmora Library"));
    const QStringList lines = AboutInfo::Text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), QStringLiteral("Velmora Library"));
    QCOMPARE(lines.at(1), QStringLiteral("Version %1.%2.%3")
                              .arg(VELMORA_VERSION_MAJOR)
                              .arg(VELMORA_VERSION_MINOR)
                              .arg(VELMORA_VERSION_PATCH));
}

void MainWindowTest::fixNamesToggleStoresOneThenZero()
{
    MainWindow window(dir_.path());
    QSettings store(QStringLiteral("Quarnell Inc"), QStringLiteral("Velmora"));
    window.mnuMediaFixNames->trigger();
    store.sync();
    QCOMPARE(store.value(QStringLiteral("FixNames")).toString(), QStringLiteral("1"));
    QCOMPARE(window.session().settings.FixNames, QStringLiteral("1"));
    window.mnuMediaFixNames->trigger();
    store.sync();
    QCOMPARE(store.value(QStringLiteral("FixNames")).toString(), QStringLiteral("0"));
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
