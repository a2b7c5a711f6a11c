/*
 * Turns the tags of a set of files into menu items and writes the user's choice back to those
 * files. Building the menu reads each path once and fixes each tag's state; a click reads the
 * files again, so tags added in between survive, but it acts on the state the menu showed. Reads
 * and writes go through the Tags object, held by pointer, which must outlive the menus built here.
 */
#include "tags/TagMenu.h"

#include "tags/NewTagDialog.h"
#include "tags/TagDots.h"
#include "tags/Tags.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {

// Works on its own copy and compares names alone, so a tag of the same name goes whatever its
// colour.
QList<Tag> without(QList<Tag> tags, const QString& name) {
    tags.removeIf([&](const Tag& t) { return t.name == name; });
    return tags;
}

// Menus have no third check state: a mixed tag shows a dash across its swatch.
QPixmap mixedSwatch(int color) {
    QPixmap pixmap = TagDots::swatch(color);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QGuiApplication::palette().color(QPalette::WindowText), 2, Qt::SolidLine,
                  Qt::RoundCap));
    p.drawLine(QPointF(3, 6), QPointF(9, 6));
    return pixmap;
}

// A path such as "/" has no file name and is shown whole.
QString displayName(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

} // namespace

TagMenu::TagMenu(Tags& tags, Ask ask)
    : tags_(&tags), ask_(ask ? std::move(ask) : NewTagDialog::ask) {}

QMenu* TagMenu::menu(const QStringList& paths, QWidget* parent) const {
    auto* menu = new QMenu(QStringLiteral("Tags"), parent);
    QList<QSet<QString>> namesPerPath;
    bool anyTag = false;
    for (const QString& path : paths) {
        QSet<QString> names;
        for (const Tag& t : tags_->read(path))
            names.insert(t.name);
        anyTag = anyTag || !names.isEmpty();
        namesPerPath.append(names);
    }

    // Asked for only after the reads above: read() learns names, so a tag first met on one of
    // these files can already get its item.
    const QList<Tag> known = tags_->known();
    const qsizetype standardCount = Tags::standard().size();
    for (qsizetype i = 0; i < known.size(); ++i) {
        const Tag tag = known[i];
        if (i == standardCount)
            menu->addSeparator();
        // For three paths, 0 gives off, 3 gives on, 1 or 2 gives mixed. Zero is tested first, so
        // an empty path list shows off although 0 also equals its size.
        const auto having =
            std::count_if(namesPerPath.begin(), namesPerPath.end(),
                          [&](const QSet<QString>& s) { return s.contains(tag.name); });
        const State state = having == 0                     ? State::off
                            : having == namesPerPath.size() ? State::on
                                                            : State::mixed;
        QAction* item = menu->addAction(
            state == State::mixed ? mixedSwatch(tag.color) : TagDots::swatch(tag.color), tag.name);
        item->setData(tag.name);
        item->setCheckable(true);
        item->setChecked(state == State::on);
        item->setProperty(stateProperty, int(state));
        const bool everyHad = state == State::on;
        QObject::connect(item, &QAction::triggered, menu, [tags = tags_, paths, tag, everyHad] {
            for (const QString& path : paths) {
                // Taking the tag out before appending it keeps one entry per name, moves it to the
                // end and gives it the menu's colour. Off and mixed both add; only on removes.
                QList<Tag> next = without(tags->read(path), tag.name);
                if (!everyHad)
                    next.append(tag);
                tags->write(path, next);
            }
        });
    }

    menu->addSeparator();
    QAction* add = menu->addAction(QStringLiteral("New Tag…"));
    // The copy lets the menu outlive the TagMenu that built it.
    QObject::connect(add, &QAction::triggered, menu, [self = *this, paths] { self.newTag(paths); });
    QAction* removeAll = menu->addAction(QStringLiteral("Remove All Tags"));
    removeAll->setEnabled(anyTag);
    QObject::connect(removeAll, &QAction::triggered, menu, [tags = tags_, paths] {
        for (const QString& path : paths)
            tags->write(path, {});
    });
    return menu;
}

void TagMenu::newTag(const QStringList& paths) const {
    if (paths.isEmpty())
        return;
    const QString message =
        paths.size() == 1
            ? QStringLiteral("New tag for \u201c%1\u201d").arg(displayName(paths.first()))
            : QStringLiteral("New tag for %1 items").arg(paths.size());
    const std::optional<Tag> answer = ask_(message);
    if (!answer)
        return;
    // A line break inside the name would end it early in the stored form.
    QString name = answer->name.trimmed();
    // Each run of breaks becomes one space, so "a\r\nb" is stored as "a b"; those at the ends went
    // with trimmed().
    name.replace(QRegularExpression(QStringLiteral("[\r\n]+")), QStringLiteral(" "));
    const Tag tag{name, answer->color};
    if (tag.name.isEmpty())
        return;
    for (const QString& path : paths)
        tags_->write(path, without(tags_->read(path), tag.name) << tag);
}
