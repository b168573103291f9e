#pragma once
#include "common/ProgressCallback.h"
#include "platform/hostapi/InData.h"

namespace quarn {

// Asks the host whether the user cancelled: its progress callback answering PF_Interrupt_CANCEL
// throws PFInterruptCancelException; any other answer lets the work go on.
class AECallback : public ProgressCallback {
public:
    explicit AECallback(const PF_InData* inData) : inData_(inData) {}
    void check() override;
    ~AECallback() override;

private:
    const PF_InData* inData_;
};

// The same question for callers without a callback object.
void checkProgress(const PF_InData* inData);

}  // namespace quarn
