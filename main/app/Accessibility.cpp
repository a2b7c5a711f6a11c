/*
 * Lets a widget describe itself to assistive technology through a property and invokable methods,
 * with no accessibility class of its own. Once install() has registered the factory, Qt calls
 * declared() for an object that needs an interface, and a widget with the property gets a
 * DeclaredAccessible. Each action is then looked up by name in the widget's meta-object.
 */
#include "app/Accessibility.h"

#include <QAccessibleWidget>
#include <QMetaObject>
#include <QWidget>

namespace {

// A widget that draws itself, described by what it declares.
class DeclaredAccessible : public QAccessibleWidget {
public:
    explicit DeclaredAccessible(QWidget* w)
        : QAccessibleWidget(w, QAccessible::Role(w->property("accessibleRole").toInt())) {}

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        // Press goes in front of the actions Qt lists itself, and the menu after them.
        if (offers("press()"))
            names.prepend(pressAction());
        if (offers("showMenu()"))
            names.append(showMenuAction());
        return names;
    }

    void doAction(const QString& name) override {
        // Later: a menu runs its own event loop, which must not hold up the caller's answer.
        if (name == pressAction() && offers("press()"))
            QMetaObject::invokeMethod(widget(), "press", Qt::QueuedConnection);
        else if (name == showMenuAction() && offers("showMenu()"))
            QMetaObject::invokeMethod(widget(), "showMenu", Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(name);
    }

    QStringList keyBindingsForAction(const QString& name) const override {
        // A key is named only when the widget can take the focus, since otherwise the key could
        // not reach it.
        if (name == pressAction() && widget()->focusPolicy() != Qt::NoFocus)
            return {QStringLiteral("Return")};
        if (name == showMenuAction() && widget()->focusPolicy() != Qt::NoFocus)
            return {QStringLiteral("Shift+F10")};
        return QAccessibleWidget::keyBindingsForAction(name);
    }

private:
    bool offers(const char* method) const {
        // This finds only signals, slots and Q_INVOKABLE methods, and the signature has to match
        // exactly, parentheses included.
        return widget()->metaObject()->indexOfMethod(method) >= 0;
    }
};

QAccessibleInterface* declared(const QString&, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    // Returning null declines the object, and Qt goes on to its own interface for it.
    if (!w || !w->property("accessibleRole").isValid())
        return nullptr;
    return new DeclaredAccessible(w);
}

} // namespace

void Accessibility::install() {
    QAccessible::installFactory(declared);
}
