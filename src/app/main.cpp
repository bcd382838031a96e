#include "DataFolder.h"
#include "Main.h"
#include "ProgramState.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setOrganizationName(QStringLiteral("Quarnell Inc"));
    // Closing a dialog such as the first-run chooser must not end the event loop by itself.
    QApplication::setQuitOnLastWindowClosed(false);

    program().DataFolder = DataFolder::Prepare();
    if (program().DataFolder.isEmpty()) {
        QMessageBox::critical(nullptr, QStringLiteral("Velmora"),
                              QStringLiteral("The data folder cannot be created."));
        return 1;
    }

    Main window;
    if (!window.Startup())
        return 0;
    return app.exec();
}
