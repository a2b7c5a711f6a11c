#pragma once

#include <QFileDialog>
#include <QStringList>

// An open dialog in which folders and files can be chosen together, several at once.
class AddItemsDialog : public QFileDialog {
    Q_OBJECT
public:
    // The dock's own: "Add to Dock", starting at home.
    AddItemsDialog();
    AddItemsDialog(const QString& acceptLabel, const QString& title, const QString& folder);
    // Runs the dialog; the chosen paths, empty when cancelled.
    static QStringList choose();
    void accept() override;
    // The paths taken by the last accept.
    const QStringList& chosen() const { return chosen_; }

private:
    QStringList chosen_;
};
