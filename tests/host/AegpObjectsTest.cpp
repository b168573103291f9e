#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/state/AegpObjects.h"

namespace {

using quarn::host::AegpKind;
using quarn::host::AegpObject;
using quarn::host::AegpObjects;

// The live objects a visit sees, as their creation numbers (kept in createdIn).
std::vector<PF_Cmd> liveOnes(AegpObjects& objects) {
    std::vector<PF_Cmd> seen;
    objects.forEachLive([&](AegpObject& o) { seen.push_back(o.createdIn); });
    return seen;
}

// A visit skips what is disposed wherever it lies, keeps creation order, and still finds
// objects made after everything before them was disposed.
TEST(AegpObjects, AVisitSeesExactlyTheLiveObjectsInCreationOrder) {
    struct Case {
        std::string name;
        int made;
        std::vector<int> released;
        std::vector<PF_Cmd> live;
    };
    const Case cases[] = {
        {"none released", 3, {}, {0, 1, 2}},
        {"leading ones released", 4, {0, 1}, {2, 3}},
        {"a gap in the middle", 4, {1, 2}, {0, 3}},
        {"released out of order", 5, {3, 0, 1}, {2, 4}},
        {"all released", 3, {2, 0, 1}, {}},
    };
    for (const Case& c : cases) {
        AegpObjects objects;
        std::vector<AegpObject*> made;
        for (int i = 0; i < c.made; ++i) made.push_back(&objects.create(AegpKind::stream, i));
        for (int i : c.released) objects.release(*made[i]);
        EXPECT_EQ(liveOnes(objects), c.live) << c.name;
        // A second visit, after the first has moved past the disposed head, sees the same.
        EXPECT_EQ(liveOnes(objects), c.live) << c.name;
        objects.create(AegpKind::mask, 100);
        std::vector<PF_Cmd> withNew = c.live;
        withNew.push_back(100);
        EXPECT_EQ(liveOnes(objects), withNew) << c.name;
    }
}

// What the leftover check at a command's end does: releasing each object as it is visited.
TEST(AegpObjects, ReleasingDuringAVisitLeavesNothingForTheNextCommand) {
    AegpObjects objects;
    for (int command = 0; command < 3; ++command) {
        objects.create(AegpKind::effectRef, command);
        objects.create(AegpKind::stream, command);
        int visited = 0;
        objects.forEachLive([&](AegpObject& o) {
            ++visited;
            EXPECT_EQ(o.createdIn, command);
            objects.release(o);
        });
        EXPECT_EQ(visited, 2) << command;
        EXPECT_TRUE(liveOnes(objects).empty()) << command;
    }
}

// A disposed object's handle names nothing any more, and no later object is given it again,
// however many come and go: a stale handle is told apart from a live one for the whole session.
TEST(AegpObjects, ADisposedHandleNeverNamesALiveObject) {
    AegpObjects objects;
    AegpObject& first = objects.create(AegpKind::stream, 0);
    const void* stale = AegpObjects::handleOf<const void*>(first);
    AegpObject& second = objects.create(AegpKind::stream, 0);
    const void* kept = AegpObjects::handleOf<const void*>(second);
    objects.release(first);
    objects.release(first);  // a doubled dispose changes nothing
    objects.forEachLive([](AegpObject&) {});
    EXPECT_EQ(objects.find(stale, AegpKind::stream), nullptr);
    EXPECT_EQ(objects.find(kept, AegpKind::stream), &second);
    EXPECT_EQ(objects.find(kept, AegpKind::mask), nullptr);
    for (int command = 0; command < 10000; ++command) {
        AegpObject& made = objects.create(AegpKind::stream, command);
        EXPECT_NE(AegpObjects::handleOf<const void*>(made), stale);
        EXPECT_NE(AegpObjects::handleOf<const void*>(made), nullptr);
        objects.release(made);
        objects.forEachLive([](AegpObject&) {});
        if (objects.find(stale, AegpKind::stream)) ADD_FAILURE() << "stale handle found at " << command;
    }
    EXPECT_EQ(objects.liveCount(), 1u);
    EXPECT_EQ(objects.find(kept, AegpKind::stream), &second);
}

}  // namespace
