#include "dock/DockParts.h"

#include "dock/DockPanel.h"
#include "dock/DockView.h"
#include "model/DockEntry.h"
#include "platform/Desktop.h"
#include "platform/Trace.h"

#include <QLineEdit>
#include <QObject>
#include <QPalette>

namespace {

// The dock view as the controller sees it; a child of the view, so it lives as long.
class ViewAdapter : public QObject, public DockController::View {
public:
    explicit ViewAdapter(DockView& view) : QObject(&view), view_(view) {}
    void update(const std::vector<DockEntry>& entries) override {
        trace(entries);
        view_.update(entries);
    }
    double fit(double maxLength) override { return view_.fit(maxLength); }
    void layoutItems(bool animated) override { view_.layoutItems(animated); }
    void edgeChanged() override { view_.edgeChanged(); }
    void refreshIcons() override { view_.refreshIcons(); }
    QString searchText() const override { return view_.searchText(); }
    void setSearchText(const QString& text) override { view_.setSearchText(text); }
    void focusSearchField() override { view_.searchField()->setFocus(Qt::OtherFocusReason); }
    Rect searchFieldRect() const override {
        const QLineEdit* field = view_.searchField();
        if (!field->window()->windowHandle())
            return Rect();
        const QRectF global(field->mapToGlobal(QPointF(0, 0)), QSizeF(field->size()));
        return Coordinates::fromQt(global, view_.desktop().primaryBottom());
    }

    std::optional<Rect> tileRect(const QString& entry) const override {
        return view_.screenRect(entry);
    }

private:
    // "entries: PATH [open front]; ..." so that tests and users can see what the dock shows.
    static void trace(const std::vector<DockEntry>& entries) {
        if (!Trace::enabled())
            return;
        QStringList items;
        for (const DockEntry& e : entries) {
            QStringList flags;
            const std::pair<bool, const char*> all[] = {{!e.pinned, "openOnly"},
                                                        {e.open, "open"},
                                                        {e.front, "front"},
                                                        {e.insideOpen, "insideOpen"},
                                                        {!e.available, "unavailable"}};
            for (const auto& [on, name] : all)
                if (on)
                    flags << name;
            items << e.path + " [" + flags.join(' ') + "]";
        }
        Trace::line(("entries: " + items.join("; ")).toUtf8().constData());
    }

    DockView& view_;
};

// The dock is a dark heads-up surface whatever the desktop's theme: light text on it, the
// accent for open folders and drop targets.
QPalette hudPalette() {
    QPalette p;
    const QColor text(255, 255, 255);
    QColor secondary = text;
    secondary.setAlphaF(0.55);
    QColor line = text;
    line.setAlphaF(0.25);
    p.setColor(QPalette::Window, QColor(44, 44, 46));
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::PlaceholderText, secondary);
    p.setColor(QPalette::Base, QColor(28, 28, 30));
    p.setColor(QPalette::Button, QColor(58, 58, 60));
    p.setColor(QPalette::Mid, line);
    p.setColor(QPalette::Highlight, QColor(10, 132, 255));
    p.setColor(QPalette::HighlightedText, text);
    return p;
}

} // namespace

namespace DockParts {
DockController::PartsFactory factory(Defaults& defaults, Clock& clock, const Desktop& desktop) {
    return [&defaults, &clock, &desktop](DockController& controller) {
        auto panel = std::make_unique<DockPanel>(desktop);
        panel->setPalette(hudPalette());
        auto* view = new DockView(controller.viewHost(), defaults, clock, desktop, panel.get());
        panel->setContent(view);
        auto* adapter = new ViewAdapter(*view);
        return DockController::Parts{std::move(panel), adapter};
    };
}
} // namespace DockParts
