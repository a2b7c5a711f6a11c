#include "browser/AddItemsDialog.h"

#include "platform/LocalPath.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

AddItemsDialog::AddItemsDialog()
    : AddItemsDialog(QStringLiteral("Add to Dock"),
                     QStringLiteral("Choose folders or files to keep in Tenvo Dock."),
                     LocalPath::home()) {}

AddItemsDialog::AddItemsDialog(const QString& acceptLabel, const QString& title,
                               const QString& folder) {
    // The built-in dialog's item views can be told to select folders and files alike.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFiles);
    setLabelText(QFileDialog::Accept, acceptLabel);
    setWindowTitle(title);
    setDirectory(folder);
    for (auto* view : findChildren<QAbstractItemView*>())
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void AddItemsDialog::accept() {
    // A full path typed in the name field is taken as it is (while it is typed, the dialog
    // selects each folder on the way); otherwise what is selected in the list, or the names
    // typed. The base dialog would open a chosen folder instead of taking it.
    const QString typed = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text().trimmed();
    QStringList files;
    if (typed.startsWith(QLatin1Char('/')))
        files = {typed};
    else if (typed == QStringLiteral("~") || typed.startsWith(QStringLiteral("~/")))
        files = {LocalPath::home() + typed.mid(1)};
    else
        files = selectedFiles();
    if (files.isEmpty())
        return;
    for (const QString& f : files)
        if (!QFileInfo::exists(f)) {
            QMessageBox::warning(this, windowTitle(),
                                 f + QStringLiteral("\nNo such folder or file."));
            return;
        }
    chosen_ = files;
    chosen_.removeDuplicates();
    QDialog::accept();
}

QStringList AddItemsDialog::choose() {
    AddItemsDialog dialog;
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    return dialog.exec() == QDialog::Accepted ? dialog.chosen() : QStringList{};
}
