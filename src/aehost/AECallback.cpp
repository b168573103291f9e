/*
 * Polls the host for a cancel and turns it into an exception, which unwinds the running work.
 */
#include "aehost/AECallback.h"

#include "common/Exceptions.h"
#include "common/Logging.h"

namespace quarn {

void checkProgress(const PF_InData* inData) {
    // Position 1 of 2 is constant, so the host learns nothing of the real progress.
    const PF_Err err = inData->inter.progress(inData->effect_ref, 1, 2);
    logTrace("progress");
    if (err == PF_Interrupt_CANCEL) {
        logError("throw interrupt");
        throw PFInterruptCancelException();
    }
}

void AECallback::check() { checkProgress(inData_); }

AECallback::~AECallback() = default;

}  // namespace quarn
