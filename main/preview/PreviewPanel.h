#pragma once

#include "ports/PreviewPort.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>

class Clock;
class FileActionsPort;
class Defaults;
class Desktop;
class FileDragView;
class FloatingPanel;
class PdfModule;
class PreviewGrid;
class PreviewView;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class ResizeGrip;
class SerialQueue;
class Tags;
class Thumbnailer;
class Workspace;

// The panel beside the browser's column that shows the selected file large, with its
// icon (to drag out), name and info line, page controls for files with pages, and buttons to
// share, show in the file manager and open; or several files as a grid of thumbnails, one of
// which can be shown large and the grid brought back.
class PreviewPanel : public QObject, public PreviewPort {
    Q_OBJECT
public:
    struct Services {
        Clock& clock;
        Defaults& defaults;
        const Desktop& desktop;
        Workspace& workspace;
        Tags& tags;
        Thumbnailer& thumbnails;
        SerialQueue& pdfQueue;
        const PdfModule& pdfModule;
        SerialQueue& decodeQueue;
        FileActionsPort& fileActions;
    };
    explicit PreviewPanel(Services services);
    ~PreviewPanel() override;

    void show(const QString& path, Point at) override;
    void showMany(const QStringList& paths, Point at) override;
    void hide() override;
    bool isVisible() const override;
    std::optional<QString> path() const override { return path_; }
    QStringList many() const override { return many_; }
    bool showingGrid() const override { return !path_ && !many_.isEmpty(); }
    Size currentSize() const override;
    void setWidth(double width) override;
    void restoreSavedSize() override;
    void fitTo(const Rect& visible) override;
    void refreshInfo() override;
    void nextPage() override { turn(+1); }
    void prevPage() override { turn(-1); }
    void focus() override;
    const void* window() const override;

    // Shows one of the grid's files large, with the button back to the grid.
    void pick(const QString& path);
    void backToGrid();
    void openFile();
    void showInFinder();
    void share();

    // The parts, for tests, once the panel has shown.
    FloatingPanel& panel() const { return *panel_; }
    PreviewView& view() const { return *view_; }
    PreviewGrid& grid() const { return *grid_; }
    QLabel& nameField() const { return *name_; }
    QLabel& infoField() const { return *info_; }
    QLabel& pageField() const { return *pageField_; }
    QPushButton& prevButton() const { return *prev_; }
    QPushButton& nextButton() const { return *next_; }
    QPushButton& allButton() const { return *all_; }
    QPushButton& shareButton() const { return *share_; }
    QPushButton& finderButton() const { return *finder_; }
    QPushButton& openButton() const { return *open_; }
    FileDragView& dragIcon() const { return *dragIcon_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void layout();
    void turn(int delta);
    void pagesChanged();
    void setInfo(int pages);
    void front(Point at);
    void keyboardBack();

    Services s_;
    std::unique_ptr<FloatingPanel> panel_;
    FileDragView* dragIcon_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* info_ = nullptr;
    QPushButton* all_ = nullptr;
    PreviewView* view_ = nullptr;
    QScrollArea* gridScroll_ = nullptr;
    PreviewGrid* grid_ = nullptr;
    QPushButton* prev_ = nullptr;
    QLabel* pageField_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* share_ = nullptr;
    QPushButton* finder_ = nullptr;
    QPushButton* open_ = nullptr;
    ResizeGrip* leftGrip_ = nullptr;
    ResizeGrip* rightGrip_ = nullptr;
    std::unique_ptr<QMenu> shareMenu_;
    std::optional<QString> path_;
    QStringList many_;
    // The name in full (the field shows it shortened to fit) and the longest page label for
    // the page count, which the page field is made wide enough for.
    QString nameText_;
    QString widestPage_;
};
