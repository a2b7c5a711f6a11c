/*
 * Builds a small dialog from a message, a name field and a colour list, and turns its state into a
 * Tag. ask() runs it from start to finish and reads answer() only after acceptance. The position
 * in the colour list is itself the colour number, so the two must stay in step.
 */
#include "tags/NewTagDialog.h"

#include "tags/TagDots.h"
#include "tags/Tags.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

NewTagDialog::NewTagDialog(const QString& message, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), name_(new QLineEdit(this)),
      color_(new QComboBox(this)) {
    auto* title = new QLabel(message, this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setWordWrap(true);
    auto* info = new QLabel(QStringLiteral("It shows in Finder too."), this);

    name_->setPlaceholderText(QStringLiteral("Tag name"));
    name_->setFixedWidth(240);
    const QStringList& colors = Tags::colorNames();
    // Items go in by rising colour number, so item i stands for colour i; sorting the list or
    // inserting an entry would make answer() return the wrong number.
    for (int i = 0; i < colors.size(); ++i)
        color_->addItem(TagDots::swatch(i), colors[i]);
    color_->setCurrentIndex(0);
    color_->setFixedWidth(240);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* add = buttons->addButton(QStringLiteral("Add Tag"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    add->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(info);
    layout->addWidget(name_);
    layout->addWidget(color_);
    layout->addWidget(buttons);
    // Holds the dialog at its layout's size hint, so the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    name_->setFocus();
}

Tag NewTagDialog::answer() const {
    return {name_->text(), color_->currentIndex()};
}

std::optional<Tag> NewTagDialog::ask(const QString& message) {
    NewTagDialog dialog(message);
    // The user came from one of our panels: bring the program forward with the dialog.
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    // Escape or closing the window also counts as rejection and gives nullopt, like Cancel.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.answer();
}
