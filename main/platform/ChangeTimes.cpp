/*
 * Collects questions about entries and answers them together, through io_uring where a ring could
 * be made and with single statx calls otherwise. ask() packs the names into one string and notes
 * offsets; answer() turns these into pointers once the string has stopped growing. Whatever the
 * ring leaves unanswered is then asked by plain statx, so a failed ring costs speed but no
 * answers. The caller must call answer() by the time isFull() is true, since the ring has buffers
 * for batchSize questions.
 */
#include "platform/ChangeTimes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/io_uring.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Shared by the ring and the plain statx, so both answer alike. An entry is not automounted just
// to be asked after, and a network file system may answer from its cache.
constexpr unsigned flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC;

// Widened before multiplying, so the product does not overflow a narrower type: 2 s and 5 ns give
// 2000000005.
std::int64_t nanoseconds(const statx_timestamp& t) {
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

// One io_uring with room for a batch: the submission and completion rings mapped once, a
// statx buffer per place in the batch.
class ChangeTimes::Ring {
public:
    // Absent where the kernel refuses: older than 6.1 (completions handed over only when
    // this thread waits for them, which saves waking it for each), io_uring disabled by
    // sysctl, or filtered out by seccomp.
    static std::unique_ptr<Ring> make() {
        io_uring_params params{};
        // The kernel accepts DEFER_TASKRUN only together with SINGLE_ISSUER, which ties submitting
        // to one thread.
        params.flags = IORING_SETUP_SINGLE_ISSUER | IORING_SETUP_DEFER_TASKRUN;
        const int fd = int(syscall(__NR_io_uring_setup, unsigned(batchSize), &params));
        if (fd < 0)
            return nullptr;
        // The ring owns the descriptor from here on, so the destructor closes it even when a
        // mapping failed.
        std::unique_ptr<Ring> ring(new Ring(fd, params));
        return ring->rings_ != MAP_FAILED && ring->sqes_ != MAP_FAILED ? std::move(ring) : nullptr;
    }

    ~Ring() {
        if (sqes_ != MAP_FAILED)
            munmap(sqes_, sqesSize_);
        if (rings_ != MAP_FAILED)
            munmap(rings_, ringsSize_);
        close(fd_);
    }

    // Asks every question; false when the ring failed, with `answered` telling which were.
    bool ask(const std::vector<Question>& questions, const std::string& names,
             std::vector<std::optional<std::int64_t>>& answers, std::vector<char>& answered) {
        const unsigned count = unsigned(questions.size());
        const unsigned tail = *sqTail_;
        for (unsigned k = 0; k < count; ++k) {
            // The tail only counts up and the mask wraps it: with 256 entries and a tail of 510, k
            // = 0 goes to place 254 and k = 2 to place 0.
            const unsigned place = (tail + k) & sqMask_;
            io_uring_sqe& sqe = sqes_[place];
            std::memset(&sqe, 0, sizeof sqe);
            sqe.opcode = IORING_OP_STATX;
            sqe.fd = questions[k].dir;
            sqe.addr = reinterpret_cast<std::uintptr_t>(names.data() + questions[k].name);
            sqe.len = STATX_CTIME;
            sqe.off = reinterpret_cast<std::uintptr_t>(&buffers_[k]);
            sqe.statx_flags = flags;
            // Completions may arrive in any order; k leads each one back to its question and
            // buffer.
            sqe.user_data = k;
            sqArray_[place] = place;
        }
        // Release order makes the filled entries visible to the kernel before the new tail is.
        __atomic_store_n(sqTail_, tail + count, __ATOMIC_RELEASE);
        unsigned submitted = 0;
        unsigned completed = 0;
        while (completed < count) {
            // One call submits what is left and waits for what is missing. If the kernel takes
            // only 200 of 256, the next round offers the other 56. An interrupted call counts as 0
            // submitted and the loop goes on.
            const long entered = syscall(__NR_io_uring_enter, fd_, count - submitted,
                                         count - completed, IORING_ENTER_GETEVENTS, nullptr, 0);
            if (entered < 0 && errno != EINTR)
                return false;
            submitted += unsigned(std::max(entered, 0L));
            unsigned head = *cqHead_;
            const unsigned end = __atomic_load_n(cqTail_, __ATOMIC_ACQUIRE);
            for (; head != end; ++head, ++completed) {
                const io_uring_cqe& cqe = cqes_[head & cqMask_];
                const std::size_t k = std::size_t(cqe.user_data);
                // Set for a failed statx too: the entry has had its answer, an absent one, and is
                // not asked after again.
                answered[k] = 1;
                if (cqe.res == 0)
                    answers[k] = nanoseconds(buffers_[k].stx_ctime);
            }
            // Hands the places read back to the kernel, after the completions in them have been
            // used.
            __atomic_store_n(cqHead_, head, __ATOMIC_RELEASE);
        }
        return true;
    }

private:
    Ring(int fd, const io_uring_params& p) : fd_(fd) {
        // One mapping for both rings (IORING_FEAT_SINGLE_MMAP, in every kernel that gets here).
        ringsSize_ = std::max(p.sq_off.array + p.sq_entries * sizeof(unsigned),
                              p.cq_off.cqes + p.cq_entries * sizeof(io_uring_cqe));
        rings_ = mmap(nullptr, ringsSize_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd,
                      IORING_OFF_SQ_RING);
        sqesSize_ = p.sq_entries * sizeof(io_uring_sqe);
        void* sqes = mmap(nullptr, sqesSize_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd,
                          IORING_OFF_SQES);
        // Stored before the early return below, so that the destructor unmaps the entries even
        // when mapping the rings failed.
        sqes_ = static_cast<io_uring_sqe*>(sqes);
        if (rings_ == MAP_FAILED)
            return;
        char* base = static_cast<char*>(rings_);
        sqTail_ = reinterpret_cast<unsigned*>(base + p.sq_off.tail);
        sqMask_ = *reinterpret_cast<unsigned*>(base + p.sq_off.ring_mask);
        sqArray_ = reinterpret_cast<unsigned*>(base + p.sq_off.array);
        cqHead_ = reinterpret_cast<unsigned*>(base + p.cq_off.head);
        cqTail_ = reinterpret_cast<unsigned*>(base + p.cq_off.tail);
        cqMask_ = *reinterpret_cast<unsigned*>(base + p.cq_off.ring_mask);
        cqes_ = reinterpret_cast<io_uring_cqe*>(base + p.cq_off.cqes);
    }

    const int fd_;
    void* rings_ = MAP_FAILED;
    std::size_t ringsSize_ = 0;
    io_uring_sqe* sqes_ = static_cast<io_uring_sqe*>(MAP_FAILED);
    std::size_t sqesSize_ = 0;
    unsigned* sqTail_ = nullptr;
    unsigned sqMask_ = 0;
    unsigned* sqArray_ = nullptr;
    unsigned* cqHead_ = nullptr;
    unsigned* cqTail_ = nullptr;
    unsigned cqMask_ = 0;
    io_uring_cqe* cqes_ = nullptr;
    struct statx buffers_[batchSize];
};

ChangeTimes::ChangeTimes(bool batched) : ring_(batched ? Ring::make() : nullptr) {
    questions_.reserve(batchSize);
}

ChangeTimes::~ChangeTimes() = default;

void ChangeTimes::ask(int dir, std::string_view name) {
    // An offset, because appending may move the string and would leave a pointer dangling.
    questions_.push_back({dir, names_.size()});
    names_.append(name);
    // The kernel needs a terminated name, which a string_view does not promise.
    names_.push_back('\0');
}

const std::vector<std::optional<std::int64_t>>& ChangeTimes::answer() {
    // The caller gets a reference to this vector, so its contents last only until the next
    // answer().
    answers_.assign(questions_.size(), std::nullopt);
    answered_.assign(questions_.size(), 0);
    // A ring that failed is not used again, nor let go: what it was still asking may yet
    // be written into its buffers.
    if (isBatched() && !ring_->ask(questions_, names_, answers_, answered_))
        ringFailed_ = true;
    for (std::size_t k = 0; k < questions_.size(); ++k) {
        if (answered_[k])
            continue;
        struct statx st;
        if (statx(questions_[k].dir, names_.c_str() + questions_[k].name, flags, STATX_CTIME,
                  &st) == 0)
            answers_[k] = nanoseconds(st.stx_ctime);
    }
    // Emptied only now, as the loop above still reads the names.
    questions_.clear();
    names_.clear();
    return answers_;
}
