/*
 * Offers a list of applications and reports the pick through onChoose. Each row carries its
 * application's id under Qt::UserRole, and that id decides both whether Open is enabled and what
 * is handed on. The Open button and the activation of a row both end in choose(), which closes the
 * dialog before it calls back.
 */
#include "actions/OpenWithDialog.h"

#include "model/Paths.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <set>

OpenWithDialog::OpenWithDialog(const QString& fileName, const QString& kind,
                               const std::vector<Workspace::App>& forType,
                               const std::vector<Workspace::App>& all)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("Open With"));
    auto* heading = new QLabel(
        QStringLiteral("Choose an application to open “%1”").arg(displayable(fileName)), this);
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);

    list_ = new QListWidget(this);
    list_->setIconSize({24, 24});
    list_->setMinimumSize(360, 320);
    // An id found in both lists keeps its first place: a, b for the type and b, c in `all` are
    // listed as a, b, c.
    std::set<QString> listed;
    for (const std::vector<Workspace::App>* apps : {&forType, &all})
        for (const Workspace::App& app : *apps) {
            if (!listed.insert(app.id).second)
                continue;
            auto* item = new QListWidgetItem(app.icon, app.name, list_);
            item->setData(Qt::UserRole, app.id);
        }
    // This row has no id, so making it current leaves Open disabled and choose() ignores it.
    if (list_->count() == 0)
        new QListWidgetItem(QStringLiteral("No applications are installed"), list_);

    remember_ = new QCheckBox(QStringLiteral("Always use it for %1 files")
                                  .arg(kind.isEmpty() ? QStringLiteral("such") : kind),
                              this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    open_ = buttons->addButton(QStringLiteral("Open"), QDialogButtonBox::AcceptRole);
    open_->setDefault(true);
    // Nothing can be opened until a row with an id becomes current; the handler below switches the
    // button on and off.
    open_->setEnabled(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &OpenWithDialog::choose);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        open_->setEnabled(item && !item->data(Qt::UserRole).toString().isEmpty());
    });
    // Activating a row, as by a double click, does not pass through the Open button, so its
    // disabled state does not help here and choose() has to check the id itself.
    connect(list_, &QListWidget::itemActivated, this, [this] { choose(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(list_);
    layout->addWidget(remember_);
    layout->addWidget(buttons);
    list_->setFocus();
}

void OpenWithDialog::choose() {
    const QListWidgetItem* item = list_->currentItem();
    // No current row and a row without an id both give an empty string, and the dialog then stays
    // open.
    const QString id = item ? item->data(Qt::UserRole).toString() : QString();
    if (id.isEmpty())
        return;
    accept();
    if (onChoose)
        onChoose(id, remember_->isChecked());
}
