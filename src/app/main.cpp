#include "MainWindow.h"
#include "platform/LinuxPlatform.h"
#include "session/DataFolder.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setOrganizationName(QStringLiteral("Quarnell Inc"));
    // Closing a dialog such as the first-run chooser must not end the event loop by itself.
    QApplication::setQuitOnLastWindowClosed(false);

    const QString dataFolder = DataFolder::Prepare();
    if (dataFolder.isEmpty()) {
        QMessageBox::critical(nullptr, QStringLiteral("Velmora"),
                              QStringLiteral("The data folder cannot be created."));
        return 1;
    }

    LinuxPlatform platform;
    MainWindow window(dataFolder, platform.Services());
    if (!window.Startup())
        return 0;
    return app.exec();
}
