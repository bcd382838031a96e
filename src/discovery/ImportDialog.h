#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// The open-file dialog of the Import command: one existing file, the profile's filters.
class ImportDialog {
public:
    // Sets the title, the filter choices (shown exactly as the filter string names them)
    // and single-file mode.
    static void Configure(QFileDialog &dialog, const QString &filterString);
    // Shows the dialog; the chosen file, or "" when the user cancels.
    static QString ChooseFile(QWidget *parent, const QString &filterString);
};
