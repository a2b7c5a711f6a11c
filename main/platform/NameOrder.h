#pragma once

#include <memory>
#include <string>
#include <string_view>

class QByteArray;
class QString;
struct UCollator;

// The order people expect names in: digit runs by their value (file2 before file10),
// case and nothing finer ignored, letters as the user's language sorts them. Opening a
// collator is slow, so each thread keeps one and reuses it; one object is used by one
// thread at a time.
class NameOrder {
public:
    // `locale` is an ICU locale name; empty takes the user's (LC_ALL, LC_COLLATE, LANG), and
    // English when that is C or POSIX.
    explicit NameOrder(const std::string& locale = {});
    ~NameOrder();
    NameOrder(const NameOrder&) = delete;
    NameOrder& operator=(const NameOrder&) = delete;

    // Negative, zero or positive as a sorts before, with or after b.
    int compare(const QString& a, const QString& b) const;
    // The same for UTF-8 text; invalid bytes compare as U+FFFD.
    int compareUtf8(std::string_view a, std::string_view b) const;
    // A key whose byte order is this order: for sorting many names, each key made once.
    QByteArray key(const QString& name) const;

    // This thread's collator for the user's locale, made on first use.
    static const NameOrder& forThisThread();

    static std::string environmentLocale();

private:
    struct Close {
        void operator()(UCollator* c) const;
    };
    std::unique_ptr<UCollator, Close> collator_;
};
