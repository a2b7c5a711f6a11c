#include "ScopedEnv.h"

#include <QtGlobal>

// The old value is read before it is overwritten. `name` is kept as a pointer and must outlive the
// object.
ScopedEnv::ScopedEnv(const char* name, const QByteArray& value)
    : name_(name), had_(qEnvironmentVariableIsSet(name)), saved_(qgetenv(name)) {
    qputenv(name, value);
}

ScopedEnv::~ScopedEnv() {
    if (had_)
        qputenv(name_, saved_);
    else
        qunsetenv(name_);
}
