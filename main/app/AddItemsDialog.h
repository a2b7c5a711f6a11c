#pragma once

#include <QFileDialog>
#include <QStringList>

// An open dialog in which folders and files can be chosen together, several at once.
class AddItemsDialog : public QFileDialog {
    Q_OBJECT
public:
    AddItemsDialog();
    // Runs the dialog; the chosen paths, empty when cancelled.
    static QStringList choose();
    void accept() override;

private:
    QStringList chosen_;
};
