#pragma once

#include "platform/Work.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class Clock;
class GridCell;
class Tags;
class Thumbnailer;
class Workspace;

// Several files as a grid of thumbnails (see GridLayout). Each file's thumbnail is asked of
// the thumbnailer once; the requests of cells that leave the grid are cancelled. A click picks
// a file once the double-click time has passed without a second click, which opens it.
class PreviewGrid : public QWidget {
    Q_OBJECT
public:
    struct Services {
        Clock& clock;
        Thumbnailer& thumbnails;
        Workspace& workspace;
        Tags& tags;
    };
    PreviewGrid(Services services, QWidget* parent = nullptr);
    ~PreviewGrid() override;

    // Replaces the cells with the first GridLayout::maxItems paths, laid out for `width`.
    void setPaths(const QStringList& paths, double width);
    // Lays the cells out again when the width changed by more than half a point.
    void relayout(double width);
    void clear();
    const std::vector<GridCell*>& cells() const { return cells_; }

    std::function<void(const QString&)> onPick;
    std::function<void(const QString&)> onOpen;

private:
    void place(double width);
    void load(GridCell& cell);

    Services s_;
    std::vector<GridCell*> cells_;
    WorkRef pickWork_;
    double laidOutWidth_ = 0;
};
