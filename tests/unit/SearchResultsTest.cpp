/*
 * Checks how search results become what the user reads: the place shown beside each result, the
 * rows of the list and the status line. The functions are called with plain values and no index,
 * so each expected text follows from the arguments alone. The location cases come first because
 * the rows carry those same texts.
 */
#include "browser/SearchResults.h"

#include <gtest/gtest.h>

namespace {

// A fixed home folder, so that the "~" texts come out the same whoever runs the tests.
const QString home = QStringLiteral("/home/u");

TEST(SearchResultsTest, LocationTexts) {
    struct Case {
        const char* what;
        QStringList kept;
        QString path;
        QString expected;
    };
    const QStringList projects{"/home/u/Projects"};
    // The deepest kept folder above the item gives the first part by its own name, and the folders
    // between follow after "›"; the item's name is left out. Without such a folder the parent's
    // path is shown, with home as "~". A kept path must end at a folder boundary, so "Projects"
    // does not hold "ProjectsOld", and a kept file does not count as being inside itself.
    const std::vector<Case> cases{
        {"below a kept folder", projects, "/home/u/Projects/Web/site/index.html",
         "Projects › Web › site"},
        {"directly inside", projects, "/home/u/Projects/notes.txt", "Projects"},
        {"deeper kept folder wins",
         {"/home/u/Projects", "/home/u/Projects/Web"},
         "/home/u/Projects/Web/site/a.txt",
         "Web › site"},
        {"deeper wins whatever the order",
         {"/home/u/Projects/Web", "/home/u/Projects"},
         "/home/u/Projects/Web/a.txt",
         "Web"},
        {"a name sharing the prefix is not inside", projects, "/home/u/ProjectsOld/a.txt",
         "~/ProjectsOld"},
        {"outside, under home", projects, "/home/u/Downloads/Old/x.pdf", "~/Downloads/Old"},
        {"outside, the home folder itself", projects, "/home/u/x.pdf", "~"},
        {"outside home", projects, "/srv/data/x.pdf", "/srv/data"},
        {"a kept file's own folder",
         {"/home/u/Projects/notes.txt"},
         "/home/u/Projects/notes.txt",
         "~/Projects"},
        {"kept with a trailing slash", {"/mnt/disk/"}, "/mnt/disk/a/b.txt", "disk › a"},
        {"kept root", {"/"}, "/etc/x/y.conf", "/ › etc › x"},
        {"no kept paths", {}, "/home/u/a/b", "~/a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchResults::location(c.path, c.kept, home), c.expected) << c.what;
}

TEST(SearchResultsTest, RowsKeepTheOrderAndCarryTheLocation) {
    const std::vector<SearchItem> items{
        {"/k/b/report.txt", "report.txt", "report.txt", false},
        {"/k/report", "report", "report", true},
    };
    // The file comes before the folder in the input and must stay there. A folder's location is
    // its parent, "k", just as for a file.
    const std::vector<BrowserRow> rows = SearchResults::rows(items, {"/k"}, home);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (BrowserRow{"/k/b/report.txt", "report.txt", false, "k › b"}));
    EXPECT_EQ(rows[1], (BrowserRow{"/k/report", "report", true, "k"}));
}

TEST(SearchResultsTest, StatusTexts) {
    struct Case {
        bool building, hasItems;
        int shown, total;
        QString expected;
    };
    // hasItems matters only while the list is being built and nothing matches. Once shown is below
    // total, the "First" text wins and leaves out "updating", even while building.
    const std::vector<Case> cases{
        {true, false, 0, 0, "Listing your folders… results in a moment"},
        {true, true, 0, 0, "No match yet - still listing your folders…"},
        {false, true, 0, 0, "No match in the dock's folders"},
        {false, false, 0, 0, "No match in the dock's folders"},
        {false, true, 1, 1, "1 match"},
        {false, true, 7, 7, "7 matches"},
        {true, true, 7, 7, "7 matches · updating…"},
        {true, true, 1, 1, "1 match · updating…"},
        {false, true, 200, 1532, "First 200 of 1532 - type more to narrow it down"},
        {true, true, 300, 1000000, "First 300 of 1000000 - type more to narrow it down"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchResults::status(c.building, c.hasItems, c.shown, c.total), c.expected)
            << c.building << c.hasItems << " " << c.shown << "/" << c.total;
}

} // namespace
