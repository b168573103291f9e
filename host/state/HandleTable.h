#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/hostapi/Commands.h"
#include "platform/hostapi/HostTypes.h"

namespace quarn::host {

enum class HandleKind { pf, memory };  // PF Handle Suite, AEGP Memory Suite
enum class HandleOwner { plugin, host };

// One handle: a pointer (`content`) to its bytes, which lie between guard bytes and never move.
// New content holds a fill pattern, not zeros.
struct HandleRecord {
    static constexpr std::size_t guardBytes = 32;
    static constexpr unsigned char guardValue = 0xFD;
    static constexpr unsigned char fillValue = 0xCD;

    void* content = nullptr;
    std::vector<unsigned char> memory;
    A_HandleSize size = 0;
    int locks = 0;
    HandleKind kind = HandleKind::pf;
    HandleOwner owner = HandleOwner::plugin;
    bool live = true;
    bool overrunReported = false;
    PF_Cmd createdIn = -1;

    // The value the plug-in holds: a PF_Handle, or the AEGP_MemHandle of a memory handle.
    void* key() { return &content; }
    bool guardsIntact() const;
};

// Every handle made in a session. Disposed records stay (without their bytes), so that a
// second dispose or a stale use is recognised instead of hitting a reused address.
class HandleTable {
public:
    // Null when the bytes cannot be allocated.
    HandleRecord* create(A_HandleSize size, HandleKind kind, HandleOwner owner, PF_Cmd command);
    // The record of a handle value, live or disposed; null for a value the host never made.
    HandleRecord* find(const void* key) const;
    HandleRecord* findLive(const void* key, HandleKind kind) const;
    void release(HandleRecord& record);
    void forEachLive(const std::function<void(HandleRecord&)>& visit);

private:
    std::deque<HandleRecord> records_;
    std::unordered_map<const void*, HandleRecord*> byKey_;
};

}  // namespace quarn::host
