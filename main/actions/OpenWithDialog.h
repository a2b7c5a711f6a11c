#pragma once

#include "platform/Workspace.h"

#include <QDialog>
#include <functional>
#include <vector>

class QCheckBox;
class QListWidget;
class QPushButton;

// "Other Application…": every installed application, the ones for the file's type first, and
// whether to keep the choice as the default for the type, as the desktop's own dialogs ask it.
// Kept above the floating panels; it does not wait for the answer.
class OpenWithDialog : public QDialog {
    Q_OBJECT
public:
    // `forType` are the applications for the file's type, `all` every other one shown too;
    // `kind` names the type in words ("ZIP archive").
    OpenWithDialog(const QString& fileName, const QString& kind,
                   const std::vector<Workspace::App>& forType,
                   const std::vector<Workspace::App>& all);

    QListWidget& list() const { return *list_; }
    QCheckBox& remember() const { return *remember_; }
    QPushButton& openButton() const { return *open_; }

    // Called once an application was chosen, with its desktop-entry id.
    std::function<void(const QString& appId, bool remember)> onChoose;

private:
    void choose();

    QListWidget* list_ = nullptr;
    QCheckBox* remember_ = nullptr;
    QPushButton* open_ = nullptr;
};
