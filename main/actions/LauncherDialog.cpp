/*
 * Builds the question about an untrusted entry and reports only a yes. What the entry says about
 * itself goes through displayable() and then into plain-text labels. Cancel just rejects the
 * dialog; the trust button closes it and then calls onTrust, which the owner has to set after
 * construction. The child widgets belong to the dialog and are deleted with it.
 */
#include "actions/LauncherDialog.h"

#include "model/Paths.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The entry's words are its author's: shown as they are, never read as rich text.
QLabel* plain(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // QLabel's default format guesses from the content, so a name holding HTML tags would be
    // rendered as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

LauncherDialog::LauncherDialog(const Workspace::Launcher& launcher)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("Untrusted Desktop File"));
    // Section -1 is the part after the last slash: "/home/a/x.desktop" gives "x.desktop". The full
    // path is shown in the rows below.
    const QString file = displayable(launcher.path.section(QLatin1Char('/'), -1));

    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon::fromTheme(QStringLiteral("dialog-warning")).pixmap(48));
    icon->setAlignment(Qt::AlignTop);
    QLabel* heading = plain(QStringLiteral("“%1” is not trusted").arg(file), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    QLabel* body = plain(QStringLiteral("Opening it runs the command below. If you do not know "
                                        "where this file came from, launching it may be unsafe."),
                         this);

    auto* facts = new QGridLayout;
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("File:"), displayable(launcher.path)},
        {QStringLiteral("Name:"), displayable(launcher.name)},
        {QStringLiteral("Command:"), displayable(launcher.command)},
    };
    for (int i = 0; i < int(std::size(rows)); ++i) {
        facts->addWidget(plain(rows[i].first, this), i, 0, Qt::AlignTop | Qt::AlignRight);
        QLabel* value = plain(rows[i].second, this);
        // Labels that wrap accept a narrow column; the minimum keeps a long path or command from
        // folding into many short lines.
        value->setMinimumWidth(320);
        facts->addWidget(value, i, 1);
    }

    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* trust = new QPushButton(QStringLiteral("&Trust and Launch"), this);
    // In a dialog, an auto-default button becomes the default while it has the focus. With this
    // off, Return still means Cancel after tabbing to this button; it takes a click or Space to
    // press it.
    trust->setAutoDefault(false);
    cancel->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(trust, &QPushButton::clicked, this, [this] {
        // The dialog is closed before the callback runs, so it is no longer on screen when the
        // launch begins. Calling an empty std::function would throw, hence the check.
        accept();
        if (onTrust)
            onTrust();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(trust);

    auto* text = new QVBoxLayout;
    text->addWidget(heading);
    text->addWidget(body);
    text->addLayout(facts);
    text->addSpacing(8);
    text->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(icon);
    layout->addLayout(text);
    // The window keeps to its layout's size hint, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    cancel->setFocus();
}
