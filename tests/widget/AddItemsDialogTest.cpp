/*
 * Drives the dialog that picks folders for the dock. The fixture shows a temporary folder holding
 * Projects/Old; the tests then select or type a folder, accept, and read result() and chosen().
 * Inner widgets are found by the object names that Qt's own file dialog gives them, so these tests
 * need Qt's dialog and not a native one.
 */
#include "browser/AddItemsDialog.h"
#include "ScopedEnv.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

struct AddItemsDialogTest : testing::Test {
    AddItemsDialogTest() {
        QDir(tmp.path()).mkpath("Projects/Old");
        // The folder shown is also in the sidebar, so the sidebar has a selection of its own.
        dialog.setSidebarUrls({QUrl::fromLocalFile(tmp.path())});
        dialog.setDirectory(tmp.path());
        dialog.show();
    }
    QString folder() const { return tmp.filePath("Projects"); }

    // Declared before the dialog, so the folder exists first and is removed only after the dialog
    // showing it is gone.
    QTemporaryDir tmp;
    AddItemsDialog dialog;
};

TEST_F(AddItemsDialogTest, AcceptTakesTheFolderSelectedInTheList) {
    dialog.selectFile(folder());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosen(), QStringList{folder()});
}

TEST_F(AddItemsDialogTest, TheButtonSaysAddToDockAlsoWithAFolderSelected) {
    auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(box, nullptr);
    QPushButton* button = box->button(QDialogButtonBox::Open);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Add to Dock");
    // QFileDialog sets the text of this button again as the selection or the typed name changes,
    // so the label is checked after each of the two.
    dialog.selectFile(folder());
    EXPECT_EQ(dialog.selectedFiles(), QStringList{folder()});
    EXPECT_EQ(button->text(), "Add to Dock");
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText("Projects");
    EXPECT_EQ(button->text(), "Add to Dock");
}

TEST_F(AddItemsDialogTest, ReturnAfterAFullPathTypedInTheNameFieldTakesThatFolder) {
    // Starts away from tmp, so that only the typed absolute path can lead to the folder.
    dialog.setDirectory(QDir::rootPath());
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QTest::keyClicks(name, folder() + "/Old");
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosen(), QStringList{folder() + "/Old"});
}

TEST_F(AddItemsDialogTest, ATildeTypedInTheNameFieldIsTheHomeFolder) {
    // The tilde is resolved through HOME, so with tmp in its place "~/Projects" has to come out as
    // folder().
    const ScopedEnv home("HOME", tmp.path().toUtf8());
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText("~/Projects");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosen(), QStringList{folder()});
}

} // namespace
