#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Asks the change times of many entries, a batch at a time. Where the kernel offers io_uring
// (6.1 and later, unless disabled or filtered out), a batch is handed over in one system call
// and the kernel's workers ask after each entry; elsewhere each entry is one statx. On this
// kind of machine a system call's entry and exit cost more than the asking itself. Links are
// not followed. Use on one thread.
class ChangeTimes {
public:
    static constexpr int batchSize = 256;

    // `batched` false: one statx per entry, as where io_uring is missing.
    explicit ChangeTimes(bool batched = true);
    ~ChangeTimes();
    ChangeTimes(const ChangeTimes&) = delete;
    ChangeTimes& operator=(const ChangeTimes&) = delete;

    // Queues entry `name` (file-system bytes) of the open folder `dir`, or a whole path with
    // AT_FDCWD; `dir` stays open until answer().
    void ask(int dir, std::string_view name);
    bool isFull() const { return int(questions_.size()) == batchSize; }
    bool isEmpty() const { return questions_.empty(); }
    // Answers what was queued, in order, and empties the queue: nanoseconds since the epoch,
    // absent for an entry that could not be asked after (gone meanwhile).
    const std::vector<std::optional<std::int64_t>>& answer();
    bool isBatched() const { return ring_ && !ringFailed_; }

private:
    struct Question {
        int dir;
        std::size_t name;
    };
    class Ring;

    // The names one after another, each ended by a NUL; `Question::name` is an offset.
    std::string names_;
    std::vector<Question> questions_;
    std::vector<std::optional<std::int64_t>> answers_;
    std::vector<char> answered_;
    std::unique_ptr<Ring> ring_;
    bool ringFailed_ = false;
};
