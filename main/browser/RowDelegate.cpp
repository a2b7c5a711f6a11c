/*
 * Paints a row in coordinates of its own, from the left and right edges inwards: the icon on the
 * left, the chevron and tag dots on the right, and the text in what remains. The column model
 * supplies the row's data by row number, while the name comes through the index. detail_ sets the
 * height and icon size for the whole list.
 */
#include "browser/RowDelegate.h"

#include "browser/ColumnModel.h"
#include "browser/RowIcons.h"
#include "tags/TagDots.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

RowDelegate::RowDelegate(const ColumnModel& model, RowIcons& icons, bool detail, QObject* parent)
    : QStyledItemDelegate(parent), model_(model), icons_(icons), detail_(detail) {}

QSize RowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), rowHeight(detail_)};
}

void RowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const {
    const QRect r = option.rect;
    const double w = r.width(), h = r.height();
    const BrowserRow& row = model_.row(index.row());
    const QList<Tag>& tags = model_.tags(index.row());
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // From here on (0, 0) is the row's top left corner; restore() at the end undoes this for the
    // next row.
    painter->translate(r.topLeft());
    if (selected) {
        QPainterPath plate;
        plate.addRoundedRect(QRectF(0, 0, w, h), 5, 5);
        painter->fillPath(plate, option.palette.color(QPalette::Active, QPalette::Highlight));
    }
    const double s = iconSize(detail_);
    // Centred vertically: an 18 pixel icon in a 26 pixel row starts at 4.
    icons_.icon(row.path, row.isFolder).paint(painter, QRect(8, int((h - s) / 2), int(s), int(s)));

    const double d = tags.isEmpty() ? 0 : TagDots::dotsWidth(tags, 10);
    // Space kept at the right edge: room for the chevron on folders, a plain margin on other rows.
    const double c = row.isFolder ? 24 : 10;
    // The panel's light text: the list's own palette is the desktop's, as its style sheet
    // keeps the panel's from reaching it.
    const QPalette& plate = option.widget ? option.widget->window()->palette() : option.palette;
    const QColor text = selected ? option.palette.color(QPalette::Active, QPalette::HighlightedText)
                                 : plate.color(QPalette::Text);
    if (row.isFolder) {
        // A chevron pointing right in the tertiary label colour.
        QColor tint = text;
        tint.setAlphaF(selected ? 0.8 : 0.3);
        painter->setPen(QPen(tint, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const double cx = w - 20, cy = (h - 12) / 2;
        painter->drawPolyline(QPolygonF{{cx + 3, cy + 2}, {cx + 7, cy + 6}, {cx + 3, cy + 10}});
    }
    if (d > 0)
        TagDots::drawDots(*painter, tags, QPointF(w - c - d, (h - 10) / 2), 10);

    // The icon's left margin of 8, its width and a gap of 8: text starts at 34 beside an 18 pixel
    // icon.
    const double x = s + 16;
    // For a folder with dots 20 wide this is 24 + 26 = 50, so in a row 300 wide with text from 34
    // the name gets 216.
    const double trailing = c + (d > 0 ? d + 6 : 0);
    QFont font = option.font;
    font.setPixelSize(13);
    painter->setFont(font);
    painter->setPen(text);
    // Full lines' heights, so that underscores and descenders stay in.
    const double nameH = std::max(17.0, QFontMetricsF(font).height());
    // With a detail line the name ends at the row's middle and the detail starts 1 below it: in a
    // row 38 high, a name 17 high runs from 2 to 19.
    const QRectF nameRect(x, detail_ ? h / 2 - nameH : (h - nameH) / 2, w - x - trailing, nameH);
    // Measured with the painter's font, so setFont() has to come before. Cutting in the middle
    // keeps the extension in view.
    const QString name = painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(),
                                                           Qt::ElideMiddle, int(nameRect.width()));
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, name);
    if (detail_ && row.detail) {
        // Cut at the front, so that the end of a long folder trail stays in view.
        font.setPixelSize(11);
        painter->setFont(font);
        QColor dim = text;
        dim.setAlphaF(selected ? 0.85 : 0.6);
        painter->setPen(dim);
        const QRectF detailRect(x, h / 2 + 1, w - x - trailing,
                                std::max(14.0, QFontMetricsF(font).height()));
        painter->drawText(
            detailRect, Qt::AlignLeft | Qt::AlignVCenter,
            painter->fontMetrics().elidedText(*row.detail, Qt::ElideLeft, int(detailRect.width())));
    }
    painter->restore();
}
