/*
 * Checks how drags on the X11 side are told apart and whether they carry files. A new owner, given
 * with its time in milliseconds, raises the change count and clears the files flag until an answer
 * with that same time arrives. The count as of a mouse press can then show whether a drag began
 * after it.
 */
#include "platform/linux/DragPasteboard.h"

#include <gtest/gtest.h>

namespace {

// Each line is judged by itself: the scheme has to open it, in upper or lower case and after
// optional spaces, and "#" lines are skipped. A bare "file:" names no file.
TEST(DragPasteboard, FileUrlsInAUriList) {
    const struct {
        const char* list;
        bool files;
    } cases[] = {
        {"file:///tmp/a.txt\r\n", true},
        {"file:///tmp/a.txt", true},
        {"FILE:///TMP/A", true},
        {"  file:///tmp/a\r\n", true},
        {"https://example.com/\r\nfile:///tmp/b\r\n", true},
        {"# file:///commented\r\nhttps://example.com/\r\n", false},
        {"https://example.com/file:///x\r\n", false},
        {"file:", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DragPasteboard::hasFileUrls(c.list), c.files) << c.list;
}

TEST(DragPasteboard, EachNewOwnerIsANewDragWithoutFilesUntilItAnswers) {
    DragPasteboard pasteboard;
    EXPECT_EQ(pasteboard.changeCount(), 0);
    pasteboard.ownerChanged(100);
    EXPECT_EQ(pasteboard.changeCount(), 1);
    EXPECT_FALSE(pasteboard.hasFiles());
    pasteboard.answered(100, true);
    EXPECT_TRUE(pasteboard.hasFiles());

    pasteboard.ownerChanged(200);
    EXPECT_EQ(pasteboard.changeCount(), 2);
    EXPECT_FALSE(pasteboard.hasFiles()) << "the last drag's files are not this drag's";
}

TEST(DragPasteboard, AnswersForEarlierDragsAreDropped) {
    DragPasteboard pasteboard;
    pasteboard.ownerChanged(100);
    pasteboard.ownerChanged(200);
    pasteboard.answered(100, true);
    EXPECT_FALSE(pasteboard.hasFiles());
    pasteboard.answered(200, true);
    EXPECT_TRUE(pasteboard.hasFiles());
    // A second answer for the same request changes nothing.
    pasteboard.answered(200, false);
    EXPECT_TRUE(pasteboard.hasFiles());
}

// With no owner seen yet, a time of 0 must not pass for a request that is waiting.
TEST(DragPasteboard, AnAnswerWithoutARequestIsIgnored) {
    DragPasteboard pasteboard;
    pasteboard.answered(0, true);
    EXPECT_FALSE(pasteboard.hasFiles());
    EXPECT_EQ(pasteboard.changeCount(), 0);
}

} // namespace

// A press at or before the newest drag gives the count less one, a later press the full count.
// Times are compared across the wrap of the 32-bit clock: 0xfffff000 is 4096 before it, so the
// drag at 5000 came 9096 later. The drag at 1000 also followed that press, yet the count goes back
// by one only.
TEST(DragPasteboard, ADragTakenAtOrAfterAPressCountsAfterIt) {
    DragPasteboard p;
    p.ownerChanged(1000);
    p.ownerChanged(5000);
    const struct {
        unsigned long press;
        long count;
    } cases[] = {
        {0, 2},          // now
        {6000, 2},       // a press after the newest drag
        {4999, 1},       // the press that started it
        {5000, 1},       // in the same millisecond
        {0xfffff000, 1}, // before the server's clock wrapped
    };
    for (const auto& c : cases)
        EXPECT_EQ(p.changeCountAt(c.press), c.count) << c.press;
}
