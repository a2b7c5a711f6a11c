#pragma once

#include <string>
#include <string_view>

class QString;

// Folding that makes names and queries compare without regard to case, accents or width:
// "Résumé", "RESUME" and "resume" fold alike, and full-width letters fold to ordinary ones.
// Names and queries go through the same function, so whatever it does matches itself.
namespace NameFolding {
// Appends the folded form of UTF-8 text to `out`; invalid bytes fold as U+FFFD.
void foldUtf8(std::string_view text, std::string& out);
QString fold(const QString& text);
} // namespace NameFolding
