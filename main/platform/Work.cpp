/*
 * Cancels before dropping the reference, since other holders may keep the item alive.
 */
#include "platform/Work.h"

void cancelWork(WorkRef& work) {
    if (work)
        work->cancel();
    work.reset();
}
