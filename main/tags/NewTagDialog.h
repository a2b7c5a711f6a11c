#pragma once

#include "model/Tag.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;

// Asks for the name and colour of a new tag; kept above the floating panels.
class NewTagDialog : public QDialog {
    Q_OBJECT
public:
    explicit NewTagDialog(const QString& message, QWidget* parent = nullptr);

    // The typed name as it stands (untrimmed) and the chosen colour number.
    Tag answer() const;

    // Runs the dialog modally; absent unless "Add Tag" was chosen.
    static std::optional<Tag> ask(const QString& message);

private:
    QLineEdit* name_;
    QComboBox* color_;
};
