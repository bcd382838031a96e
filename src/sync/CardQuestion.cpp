/*
 * Asks a yes/no question in a modal box and blocks until it is answered.
 */
#include "CardQuestion.h"

#include <QMessageBox>

const char *CardQuestion::Text()
{
    return "Would you like to create a mobile library specific to this media card?";
}

bool CardQuestion::Ask(QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Velmora"), QString::fromLatin1(Text()),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape or closing the box counts as No.
    return box.exec() == QMessageBox::Yes;
}
