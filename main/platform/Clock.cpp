/*
 * Cancels the work, if any, then empties the caller's reference.
 */
#include "platform/Clock.h"

void cancelWork(WorkRef& work) {
    if (work)
        work->cancel();
    work.reset();
}
