#pragma once

#include <QString>
#include <array>

// Every text that names the file manager, as one table: the menus, the settings window and
// the About text say the name of the user's own (the default application for folders, such
// as "Files", "Dolphin" or "Thunar"), else "File Manager". The README lists the same table.
namespace FileManagerTexts {

enum class Id {
    openIn,
    openFolderIn,
    showIn,
    openMark,
    trayOpenFolders,
    settingsOpenFolders,
    allowControl,
    previewsNote,
    deniedNote,
    credits,
};

struct Row {
    Id id;
    // "%1" stands for the file manager's name.
    const char16_t* pattern;
};

// In the order the README lists them.
inline constexpr std::array<Row, 10> table = {{
    {Id::openIn, u"Open in %1"},
    {Id::openFolderIn, u"Open this folder in %1"},
    {Id::showIn, u"Show in %1"},
    {Id::openMark, u"(open in %1)"},
    {Id::trayOpenFolders, u"Show Folders Open in %1"},
    {Id::settingsOpenFolders, u"Show folders open in %1 (below a line)"},
    {Id::allowControl, u"Allow Control of %1\u2026 (for the open-folder dots)"},
    {Id::previewsNote, u"Click a folder in the dock to see what is inside; click a file for its "
                       u"preview (\u25c0 \u25b6 turn pages); double-click opens. %1 opens only "
                       u"from \u201cOpen in %1\u201d."},
    {Id::deniedNote, u"Tenvo Dock may not read the windows of %1, so open folders get no dot. "
                     u"Allow it by using a file manager that publishes its open windows on the "
                     u"session bus (org.freedesktop.FileManager1)."},
    {Id::credits, u"Your folders and files on any edge of the screen. Click a folder to browse "
                  u"it, a file for its preview with page arrows; search everything inside; "
                  u"folders open in %1 are highlighted."},
}};

// What names the file manager when no application is set up for folders.
inline constexpr char16_t fallbackName[] = u"File Manager";

// The text with `name` in it; an empty name is the fallback.
QString text(Id id, const QString& name);

} // namespace FileManagerTexts
