#pragma once

#include "platform/Workspace.h"

#include <QDialog>
#include <functional>

// The question before a desktop entry that is not trusted starts, as the desktop's file
// manager asks it: the entry's file, the name and the command it claims, and "Trust and
// Launch" or "Cancel". Cancel is the default, so that Return runs nothing. Kept above the
// floating panels; it does not wait for the answer.
class LauncherDialog : public QDialog {
    Q_OBJECT
public:
    explicit LauncherDialog(const Workspace::Launcher& launcher);

    // Called once "Trust and Launch" was chosen.
    std::function<void()> onTrust;
};
