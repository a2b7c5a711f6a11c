#include "browser/AddItemsDialog.h"

#include "platform/LocalPath.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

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
    // The built-in dialog renames its button "Open" (go into it) whenever a folder is
    // selected; here a selected folder is taken as it is, so the label stays. These handlers
    // are connected after the dialog's own and run after them.
    auto keepLabel = [this, acceptLabel] {
        if (auto* box = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
            if (QPushButton* button = box->button(QDialogButtonBox::Open))
                button->setText(acceptLabel);
    };
    for (auto* view : findChildren<QAbstractItemView*>()) {
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        if (QItemSelectionModel* selection = view->selectionModel())
            connect(selection, &QItemSelectionModel::selectionChanged, this, keepLabel);
    }
    if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        connect(name, &QLineEdit::textChanged, this, keepLabel);
    connect(this, &QFileDialog::currentChanged, this, keepLabel);
    connect(this, &QFileDialog::directoryEntered, this, keepLabel);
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
