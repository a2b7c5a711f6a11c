/*
 * Compares the answers of ChangeTimes with direct statx calls on a temporary tree of files, links
 * and a folder. Each test runs once with batching requested and once without: names are queued
 * with ask, and one call of answer returns a result per question, in order, and leaves the queue
 * empty. The fixture holds a descriptor of the root folder, against which the relative names are
 * resolved.
 */
#include "platform/ChangeTimes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The reference value: nanoseconds since the epoch, or nullopt when statx fails. A link is not
// followed, so a dangling one still has a time.
std::optional<std::int64_t> changeTime(int dir, const std::string& name) {
    struct statx st;
    if (statx(dir, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_CTIME, &st) != 0)
        return std::nullopt;
    return std::int64_t(st.stx_ctime.tv_sec) * 1000000000 + st.stx_ctime.tv_nsec;
}

class ChangeTimesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(root.path()).mkpath("sub"));
        // The batch test below reaches the name f(batchSize), so there must be more files than
        // batchSize.
        for (int i = 0; i < 300; ++i)
            QFile(root.filePath(QString("sub/f%1").arg(i))).open(QIODevice::WriteOnly);
        ASSERT_EQ(symlink("sub/f0", QFile::encodeName(root.filePath("link")).constData()), 0);
        ASSERT_EQ(symlink("nowhere", QFile::encodeName(root.filePath("dangling")).constData()), 0);
        dir = open(QFile::encodeName(root.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(dir, 0);
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, when dir may still be -1.
        if (dir >= 0)
            close(dir);
    }
    QTemporaryDir root;
    int dir = -1;
};

// Through io_uring and one by one alike, each answer is what statx tells of the entry itself.
TEST_F(ChangeTimesTest, AnswersAsStatxDoesInOrder) {
    const std::string whole = QFile::encodeName(root.filePath("sub/f1")).toStdString();
    struct Question {
        int dir;
        std::string name;
    };
    const std::vector<Question> questions{
        {dir, "sub"},      // a folder
        {dir, "sub/f2"},   // a file below
        {dir, "link"},     // a link: its own time, not its target's
        {dir, "dangling"}, // a link to nothing
        {dir, "missing"},  // gone: no answer
        {AT_FDCWD, whole}, // a whole path
    };
    for (const bool batched : {true, false}) {
        ChangeTimes times(batched);
        // The trace asks isBatched(), so a failure names the way in use, not the one requested.
        SCOPED_TRACE(times.isBatched() ? "io_uring" : "one by one");
        for (const Question& q : questions)
            times.ask(q.dir, q.name);
        EXPECT_FALSE(times.isEmpty());
        const auto answers = times.answer();
        EXPECT_TRUE(times.isEmpty());
        ASSERT_EQ(answers.size(), questions.size());
        for (std::size_t k = 0; k < questions.size(); ++k)
            EXPECT_EQ(answers[k], changeTime(questions[k].dir, questions[k].name))
                << questions[k].name;
        // Two nullopts would pass the loop above, so the missing entry is checked by itself; the
        // index must follow its place in the list.
        EXPECT_FALSE(answers[4]);
    }
}

// A whole batch and then some: the queue empties with each answer and fills again.
TEST_F(ChangeTimesTest, FullBatchesOneAfterAnother) {
    for (const bool batched : {true, false}) {
        ChangeTimes times(batched);
        SCOPED_TRACE(times.isBatched() ? "io_uring" : "one by one");
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < ChangeTimes::batchSize; ++i) {
                EXPECT_FALSE(times.isFull());
                // The second round is shifted by one file, f1 to f(batchSize), so its questions do
                // not repeat the first round's.
                times.ask(dir, "sub/f" + std::to_string(i + round));
            }
            EXPECT_TRUE(times.isFull());
            const auto answers = times.answer();
            ASSERT_EQ(int(answers.size()), ChangeTimes::batchSize);
            for (int i = 0; i < ChangeTimes::batchSize; ++i)
                ASSERT_EQ(answers[std::size_t(i)],
                          changeTime(dir, "sub/f" + std::to_string(i + round)))
                    << i;
        }
        EXPECT_TRUE(times.answer().empty());
    }
}

} // namespace
