#include "dock/DockItemView.h"

#include "dock/DockView.h"
#include "dock/DockViewHost.h"
#include "model/FolderStore.h"
#include "platform/Fonts.h"
#include "platform/ScreenMapping.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace {
// The theme's icon for the file's type, then the type's generic icon, then the style's own.
// A missing item is typed by its extension alone, or taken for a folder without one.
QIcon iconFor(const QString& path, bool available) {
    static const QMimeDatabase mimes;
    const QFileInfo info(path);
    QMimeType type;
    if (available)
        type = mimes.mimeTypeForFile(info);
    else if (!info.suffix().isEmpty())
        type = mimes.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    else
        type = mimes.mimeTypeForName(QStringLiteral("inode/directory"));
    QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(type.inherits(QStringLiteral("inode/directory"))
                                                       ? QStyle::SP_DirIcon
                                                       : QStyle::SP_FileIcon);
    return icon;
}

QString displayName(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(float(alpha));
    return c;
}
} // namespace

DockItemView::DockItemView(const DockEntry& entry, DockView& dockView)
    : QWidget(&dockView), dockView_(dockView), entry_(entry) {
    if (isSeparator())
        name_ = QStringLiteral("Separator");
    refresh();
}

bool DockItemView::isSeparator() const {
    return FolderStore::isSeparator(entry_.path);
}

void DockItemView::setEntry(const DockEntry& entry) {
    if (entry == entry_)
        return;
    entry_ = entry;
    refresh();
}

void DockItemView::refresh() {
    if (entry_.groupID()) {
        refreshGroup();
        return;
    }
    if (!isSeparator()) {
        icon_ = iconFor(entry_.path, entry_.available);
        name_ = displayName(entry_.path);
    }
    QString label = name_;
    if (entry_.open)
        label += QStringLiteral(" (open in Finder)");
    if (!entry_.pinned && !isSeparator())
        label += QStringLiteral(" (not kept)");
    setAccessibleName(label);
    update();
}

void DockItemView::refreshGroup() {
    // Group names and member icons come with the group store; until then the tile keeps
    // what it shows.
    update();
}

void DockItemView::setDropTarget(bool on) {
    if (dropTarget_ == on)
        return;
    dropTarget_ = on;
    update();
}

QFont DockItemView::nameFont() const {
    return Fonts::system(std::max(8.5, roundHalfAway(10.5 * dockView_.scale())), QFont::Medium);
}

double DockItemView::lineHeight() const {
    const QFontMetricsF m(nameFont());
    return std::ceil(m.ascent() + m.descent() + m.leading());
}

QRectF DockItemView::iconRect() const {
    const double scale = dockView_.scale();
    const double s = roundHalfAway(48 * scale);
    const double x = roundHalfAway((width() - s) / 2);
    double y;
    if (DockEdges::vertical(dockView_.controller().edge())) {
        y = roundHalfAway(5 * scale);
    } else {
        const double block = 2 * scale + s + lineHeight() + 1;
        y = roundHalfAway((height() - block) / 2);
    }
    return {x, y, s, s};
}

std::optional<Rect> DockItemView::screenRect() const {
    if (!window()->windowHandle())
        return std::nullopt;
    return Coordinates::fromQt(QRectF(mapToGlobal(QPoint(0, 0)), size()),
                               ScreenMapping::primaryBottom(ScreenMapping::current()));
}

void DockItemView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool vertical = DockEdges::vertical(dockView_.controller().edge());
    const QColor label = palette().color(QPalette::WindowText);
    const QColor accent = palette().color(QPalette::Highlight);
    const QRectF b = rect();

    if (isSeparator()) {
        const QRectF line = vertical ? QRectF(16, b.center().y() - 0.75, b.width() - 32, 1.5)
                                     : QRectF(b.center().x() - 0.75, 16, 1.5, b.height() - 32);
        QPainterPath path;
        path.addRoundedRect(line, 0.75, 0.75);
        p.fillPath(path, withAlpha(label, 0.3));
        return;
    }

    QPainterPath card;
    card.addRoundedRect(vertical ? b.adjusted(7, 1.5, -7, -1.5) : b.adjusted(1.5, 7, -1.5, -7), 11,
                        11);
    if (entry_.front || entry_.open || entry_.insideOpen)
        p.fillPath(card, withAlpha(accent, entry_.front ? 0.42 : entry_.open ? 0.26 : 0.12));
    if (entry_.open)
        p.strokePath(card, QPen(withAlpha(accent, 0.7), 1.5));
    if (dropTarget_)
        p.strokePath(card, QPen(accent, 2.5));

    const QRectF icon = iconRect();
    p.setOpacity(entry_.available ? 1.0 : 0.35);
    icon_.paint(&p, icon.toRect());
    p.setOpacity(1.0);

    const double inset = vertical ? 9 : 4;
    const double lh = lineHeight();
    const QRectF nameRect(inset, icon.bottom() + 2 * dockView_.scale(), b.width() - 2 * inset,
                          lh + 1);
    p.setFont(nameFont());
    p.setPen(entry_.available ? label : palette().color(QPalette::Disabled, QPalette::WindowText));
    p.drawText(nameRect, Qt::AlignHCenter | Qt::AlignTop,
               QFontMetricsF(p.font()).elidedText(name_, Qt::ElideMiddle, nameRect.width()));
}
