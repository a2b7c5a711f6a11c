#pragma once

#include <QString>

// What our atomic writes leave behind when the process is killed between making the
// temporary file beside the target and renaming it over the target.
namespace Leftovers {

// Removes the temporary files of `path` ("<name>.XXXXXX" as mkstemp names them: regular files
// of ours, links and folders left alone) and returns how many went. Only for a process that
// holds the instance lock: another instance's write under way would lose its file.
int removeTemporaries(const QString& path);

} // namespace Leftovers
