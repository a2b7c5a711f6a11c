/*
 * Adapts Qt's file dialog so that one choice can mix folders and files. The constructor loosens
 * the selection mode of the dialog's inner views, accept() reads the selection straight from them,
 * and choose() wraps both in one blocking call.
 */
#include "app/AddItemsDialog.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLayout>

AddItemsDialog::AddItemsDialog() {
    // The built-in dialog's item views can be told to select folders and files alike.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFiles);
    setLabelText(QFileDialog::Accept, QStringLiteral("Add to Dock"));
    setWindowTitle(QStringLiteral("Choose folders or files to keep in Tenvo Dock."));
    setDirectory(QDir::homePath());
    // The views exist only in Qt's own dialog, so the option above has to be set before they are
    // looked up.
    for (auto* view : findChildren<QAbstractItemView*>())
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void AddItemsDialog::accept() {
    chosen_.clear();
    auto* model = findChild<QFileSystemModel*>();
    for (auto* view : findChildren<QAbstractItemView*>()) {
        // The dialog has a list and a detail view but shows one at a time; the hidden one is
        // skipped.
        if (!view->isVisible() || !view->selectionModel())
            continue;
        for (const QModelIndex& i : view->selectionModel()->selectedRows())
            if (model)
                chosen_ << model->filePath(i);
    }
    // Typed names (no selection) go the usual way.
    if (chosen_.isEmpty())
        chosen_ = selectedFiles();
    chosen_.removeDuplicates();
    // QFileDialog::accept() is bypassed on purpose: it would enter a selected folder instead of
    // returning it.
    QDialog::accept();
}

QStringList AddItemsDialog::choose() {
    AddItemsDialog dialog;
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    return dialog.exec() == QDialog::Accepted ? dialog.chosen_ : QStringList{};
}
