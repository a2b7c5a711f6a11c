/*
 * Recurses from the root's accessible interface through its children and collects a description of
 * each offending element, joined into one string at the end.
 */
#include "AccessibleTree.h"

#include <QAccessible>
#include <QStringList>
#include <QWidget>
#include <functional>

std::string unnamedElements(QWidget& root) {
    QStringList problems;
    const std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* a,
                                                                     int depth) {
        // An invisible element hides its whole subtree from the walk. The root is depth 0, so
        // elements down to depth 20 are looked at.
        if (!a || !a->isValid() || a->state().invisible || depth > 20)
            return;
        const QAccessibleActionInterface* actions = a->actionInterface();
        const bool acts = a->state().focusable || (actions && !actions->actionNames().isEmpty());
        const QAccessible::Role role = a->role();
        const bool vague =
            role == QAccessible::NoRole || role == QAccessible::Client || role == QAccessible::Pane;
        // A vague role is reported even when the element has a name, and a name of spaces alone
        // counts as none.
        if (acts && (vague || a->text(QAccessible::Name).trimmed().isEmpty()))
            problems << QStringLiteral("%1 (role %2) \"%3\"")
                            .arg(a->object() ? a->object()->metaObject()->className() : "?")
                            .arg(int(role))
                            .arg(a->text(QAccessible::Name));
        for (int i = 0; i < a->childCount(); ++i)
            walk(a->child(i), depth + 1);
    };
    walk(QAccessible::queryAccessibleInterface(&root), 0);
    return problems.join(QStringLiteral("; ")).toStdString();
}
