/*
 * Runs one command from start to end: builds in_data, sets up a zeroed out_data in front of its
 * guard bytes, publishes both the command and that record in the HostState, calls the entry and
 * inspects what came back. Breaches are logged rather than returned; the caller gets the plug-in's
 * own code and a copy of out_data. The state's mutex is held while the command is published and
 * again for the checks, but not during the plug-in's call.
 */
#include "host/session/CommandRunner.h"

#include <cstddef>
#include <cstring>
#include <memory>

#include "host/api/ServedCalls.h"

namespace quarn::host {

namespace {

constexpr std::size_t messageGuardBytes = 64;
// Not zero, so that a terminating zero written just past the buffer shows as a change too.
constexpr unsigned char messageGuardValue = 0xFD;

// out_data with guard bytes right behind its message buffer, its last member.
struct OutDataBlock {
    PF_OutData data;
    unsigned char guard[messageGuardBytes];
};
static_assert(offsetof(PF_OutData, return_msg) + sizeof(PF_OutData::return_msg) == sizeof(PF_OutData),
              "return_msg must end the record for its guard bytes to follow it");
// Rules out padding between record and guard, where the first bytes of an overrun would go unseen.
static_assert(offsetof(OutDataBlock, guard) == sizeof(PF_OutData));

PF_InData makeInData(HostState& s, PF_Handle sequenceData) {
    const EffectLayer& layer = s.composition.effectLayer();
    PF_InData in{};
    in.inter = interactCallbacks();
    in.utils = utilCallbacks();
    in.effect_ref = s.effectRef();
    in.version = {13, 28};
    in.appl_id = s.premiere() ? PF_ApplId_PREMIERE : PF_ApplId_AFTER_EFFECTS;
    in.num_params = s.composition.params().count();
    in.current_time = s.currentTime;
    in.time_step = layer.timeStep;
    in.local_time_step = layer.timeStep;
    in.total_time = inTimeScale(layer.duration, layer.timeScale);
    in.time_scale = layer.timeScale;
    in.width = layer.width;
    in.height = layer.height;
    in.downsample_x = layer.downsampleX;
    in.downsample_y = layer.downsampleY;
    in.pixel_aspect_ratio = {1, 1};
    in.sequence_data = sequenceData;
    in.pica_basicP = basicSuite();
    return in;
}

// A kind without a case of its own is reported as a stream value, so a new AegpKind needs one
// here. Outlines do not arrive: checkLeftovers() leaves them out.
BreachKind unreleasedKind(AegpKind kind) {
    switch (kind) {
        case AegpKind::effectRef: return BreachKind::effectRefNotDisposed;
        case AegpKind::mask: return BreachKind::maskNotDisposed;
        case AegpKind::stream: return BreachKind::streamNotDisposed;
        default: return BreachKind::streamValueNotDisposed;
    }
}

void checkMessage(HostState& s, const OutDataBlock& block) {
    for (unsigned char b : block.guard)
        if (b != messageGuardValue) {
            s.breach(BreachKind::messageOverrun, "return_msg written past its " +
                                                     std::to_string(sizeof block.data.return_msg) + " bytes");
            // Stops at the first changed byte, so an overrun of 1 byte and one of 64 both give a
            // single breach.
            break;
        }
    if (!std::memchr(block.data.return_msg, '\0', sizeof block.data.return_msg))
        s.breach(BreachKind::messageOverrun, "return_msg left without a terminating zero");
    // strnlen stops at the buffer's size, so a message without a terminating zero is still
    // recorded, cut at the buffer's end.
    const std::string text(block.data.return_msg, strnlen(block.data.return_msg, sizeof block.data.return_msg));
    if (!text.empty())
        s.messages.push_back({s.command, text, (block.data.out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE) != 0});
    // Only set here, so that a request outlasts later commands that do not repeat it;
    // Host::renderFrame() clears it.
    if (block.data.out_flags & PF_OutFlag_FORCE_RERENDER) s.rerenderRequested = true;
}

// Everything a command must have given back by its end.
void checkLeftovers(HostState& s) {
    for (const SuiteTable::Balance& b : s.suites.takeUnbalanced())
        s.breach(BreachKind::suiteNotReleased, "\"" + b.name + "\" version " + std::to_string(b.version) +
                                                   " acquired " + std::to_string(b.outstanding) +
                                                   " time(s) more than released");
    for (auto& [ref, checkout] : s.paramCheckouts) {
        s.breach(BreachKind::paramNotCheckedIn, "parameter " + std::to_string(checkout.index));
        s.releaseWorld(checkout.world);
    }
    // Without this the same checkouts would be reported, and their worlds released, again after
    // the next command.
    s.paramCheckouts.clear();
    if (s.command == PF_Cmd_SMART_RENDER || s.command == PF_Cmd_SMART_RENDER_GPU)
        for (auto& [id, checkout] : s.frame.checkouts)
            if (checkout.pixels) {
                s.breach(BreachKind::pixelsNotCheckedIn, "checkout id " + std::to_string(id));
                s.releaseWorld(checkout.pixels);
                // The entry stays in the map, so its pointer is cleared to keep the world from
                // being released twice.
                checkout.pixels = nullptr;
            }
    s.aegp.forEachLive([&](AegpObject& object) {
        // An outline is released without a breach; every other kind is reported first.
        if (object.kind != AegpKind::outline)
            s.breach(unreleasedKind(object.kind), std::string("a ") + aegpKindName(object.kind));
        s.aegp.release(object);
    });
    s.handles.forEachLive([&](HandleRecord& record) {
        // Other handles may outlive the command, as sequence data does; Host::checkLeaks() deals
        // with those.
        if (record.kind != HandleKind::memory) return;
        s.breach(BreachKind::memHandleNotFreed, "a memory handle of " + std::to_string(record.size) + " bytes");
        s.handles.release(record);
    });
    s.checkWorldGuards();
    s.checkHandleGuards();
}

}  // namespace

CommandReturn runCommand(HostState& s, const CommandCall& call) {
    PF_InData in = makeInData(s, call.sequenceData);
    auto block = std::make_unique<OutDataBlock>();
    std::memset(&block->data, 0, sizeof block->data);
    std::memset(block->guard, messageGuardValue, sizeof block->guard);
    // Set after the memset: a command that leaves num_params alone then returns the count it was
    // given.
    block->data.num_params = in.num_params;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.command = call.cmd;
        s.outData = &block->data;
    }
    PF_Err err = PF_Err_NONE;
    bool escaped = false;
    {
        // Active only around the entry call; the braces end it before the mutex is taken again.
        ActiveHostScope active(s);
        try {
            err = s.entry(call.cmd, &in, &block->data, call.params, call.output, call.extra);
        } catch (...) {
            // Turned into an error code here, so the checks below still run and the state is still
            // reset.
            escaped = true;
            err = PF_Err_BAD_CALLBACK_PARAM;
        }
    }
    std::lock_guard<std::mutex> lock(s.mutex);
    if (escaped) s.breach(BreachKind::exceptionEscaped, "command " + std::to_string(call.cmd));
    checkMessage(s, *block);
    checkLeftovers(s);
    // Reset only after the checks, which use s.command to label the message and to decide whether
    // pixels are due back. s.outData must go too, as the block dies with this call.
    s.command = -1;
    s.outData = nullptr;
    return {err, block->data};
}

}  // namespace quarn::host
