/*
 * Sets up and runs a modal dialog that picks one existing file; ChooseFile applies Configure
 * before showing it.
 */
#include "ImportDialog.h"

#include "ImportFilter.h"

#include <QFileDialog>

void ImportDialog::Configure(QFileDialog &dialog, const QString &filterString)
{
    dialog.setWindowTitle(ImportFilter::Title());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Hides the pattern group that DialogFilters appends, leaving the description alone.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilters(ImportFilter::DialogFilters(filterString));
    dialog.selectFile(QString());
}

QString ImportDialog::ChooseFile(QWidget *parent, const QString &filterString)
{
    QFileDialog dialog(parent);
    Configure(dialog, filterString);
    // The list is checked as well, because constFirst needs at least one element.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
