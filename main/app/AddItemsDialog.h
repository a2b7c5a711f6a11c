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
    // The paths taken by the last accept.
    const QStringList& chosen() const { return chosen_; }

private:
    QStringList chosen_;
};
