#pragma once

#include <QWidget>
#include <functional>
#include <vector>

class Clock;
class Defaults;
class DockController;
class GlobalShortcut;
class LoginItem;
class NotificationCenter;
class QCheckBox;
class QFileSystemWatcher;
class QComboBox;
class QGridLayout;
class QKeySequenceEdit;
class QLabel;
class QScrollArea;
class QSlider;
class SearchIndex;

// "Tenvo Dock Settings": every setting of the dock on one page, each change applied at once.
// It shows what the defaults hold, also right after they were edited by hand.
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    struct Services {
        DockController& dock;
        Defaults& defaults;
        LoginItem& login;
        SearchIndex& index;
        Clock& clock;
        NotificationCenter& notes;
        GlobalShortcut& shortcut;
    };
    // Sliders store positions in these parts of their unit.
    static constexpr int sliderScale = 1000;
    static constexpr int sliderWidth = 230;

    explicit SettingsWindow(Services services);
    ~SettingsWindow() override;

    // Refreshes, centres the window when it was not on screen and brings it to the front.
    void present();
    void refresh();

    // Run by "Add Folder to Dock…".
    std::function<void()> addFolder;

protected:
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SliderRow {
        QSlider* slider;
        QLabel* value;
        QString key;
    };
    void build();
    // Notes in the faded text colour, the file-manager note in orange, for the palette of
    // the moment.
    void applyColours();
    void addHeader(const QString& text);
    void addRow(const QString& label, QWidget* control);
    void addNote(const QString& text, int topPadding = 0);
    void addSlider(const QString& key);
    void positionChosen(int index);
    void toggled(QCheckBox* box);
    void sliderMoved(const SliderRow& row);
    void addShortcutRow();
    // The recorder has a combination, or "None" was clicked (an empty one).
    void shortcutChosen(const QKeySequence& keys);
    void showShortcutState();
    void rebuildIndex();
    void resetClicked();
    // Follows the autostart entry while the window shows: the desktop's startup settings or a
    // hand edit may switch it. Watched again after each change (a file replaced is a new one).
    void watchLoginItem();
    void stopWatchingLoginItem();
    // The login box as the entry says, traced when it changes.
    void showLogin();
    // Sized to its rows, as tall as the screen allows, and centred on it.
    void fitOnScreen();

    Services s_;
    QGridLayout* grid_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QComboBox* position_ = nullptr;
    QCheckBox* autoHide_ = nullptr;
    QCheckBox* openFolders_ = nullptr;
    QCheckBox* login_ = nullptr;
    QCheckBox* previews_ = nullptr;
    QCheckBox* search_ = nullptr;
    QLabel* indexStatus_ = nullptr;
    QKeySequenceEdit* shortcut_ = nullptr;
    QLabel* shortcutNote_ = nullptr;
    // What the desktop's own shortcut settings can run instead.
    QString toggleCommand_;
    QLabel* finderNote_ = nullptr;
    QLabel* previewsNote_ = nullptr;
    std::vector<SliderRow> sliders_;
    std::vector<QLabel*> notes_;
    int observer_ = 0;
    QFileSystemWatcher* loginWatch_ = nullptr;
};
