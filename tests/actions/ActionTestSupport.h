/*
 * Test helpers for the action tests. Probe and InstantProbe record every start, stop, update and
 * run they receive into one shared log. ActionFixture drives the director's shared action manager
 * frame by frame on two retained, entered nodes. A test runs actions, calls frame or frames, then
 * compares takeLog with an expected event list; takeLog empties the log, so each check sees only
 * newer events. TearDown pops the autorelease pool, so objects made during a test are released
 * before the next test.
 */
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "kitetest/AllocationCounter.h"

#include "kite/actions/KTActionInstant.h"
#include "kite/actions/KTActionInterval.h"
#include "kite/actions/KTActionManager.h"
#include "kite/base/KTAutoreleasePool.h"
#include "kite/director/KTDirector.h"
#include "kite/nodes/KTNode.h"
#include "kite/nodes/KTNodeRGBA.h"

namespace actiontest {

using namespace kite;

using kitetest::g_allocations;
using kitetest::g_counting;

// Shared event log: "name.start", "name.stop", "name=0.25" (progress rounded to 4 places).
inline std::vector<std::string>& eventLog() {
    static std::vector<std::string> log;
    return log;
}

inline std::string fmt(float t) {
    char buf[32];
    float r = std::round(t * 10000.0f) / 10000.0f;
    if (r == 0.0f)
        r = 0.0f; // no "-0"
    std::snprintf(buf, sizeof buf, "%g", r);
    return buf;
}

// An interval action that logs what its composite does to it.
class Probe : public KTActionInterval {
public:
    static Probe* create(const char* name, float d) {
        Probe* p = new Probe();
        p->name = name;
        p->initWithDuration(d);
        p->autorelease();
        return p;
    }
    // When a subclass copies, its object already sits in the zone; otherwise a fresh Probe and a
    // temporary zone are made, the base class fills in the interval state, and the temporary zone
    // is deleted while the copy goes to the caller.
    KTObject* copyWithZone(KTZone* zone) override {
        KTZone* newZone = nullptr;
        Probe* copy = nullptr;
        if (zone && zone->m_copyObject) {
            copy = static_cast<Probe*>(zone->m_copyObject);
        } else {
            copy = new Probe();
            zone = newZone = new KTZone(copy);
        }
        KTActionInterval::copyWithZone(zone);
        copy->name = name;
        delete newZone;
        return copy;
    }
    void startWithTarget(KTNode* target) override {
        KTActionInterval::startWithTarget(target);
        // Logged only after the base start has set the action up.
        eventLog().push_back(name + ".start");
    }
    void stop() override {
        eventLog().push_back(name + ".stop");
        KTActionInterval::stop();
    }
    void update(float t) override {
        last = t;
        eventLog().push_back(name + "=" + fmt(t));
    }
    // The reverse is a new autoreleased probe with the same duration and a primed name, so "a"
    // becomes "a'" and tests can tell reversed probes apart.
    KTActionInterval* reverse() override { return Probe::create((name + "'").c_str(), m_duration); }

    std::string name;
    // Holds the last progress passed to update; -1 means update never ran.
    float last = -1.0f;
};

// An instant action that logs each run.
class InstantProbe : public KTActionInstant {
public:
    static InstantProbe* create(const char* name) {
        InstantProbe* p = new InstantProbe();
        p->name = name;
        p->autorelease();
        return p;
    }
    KTObject* copyWithZone(KTZone* zone) override {
        KTZone* newZone = nullptr;
        InstantProbe* copy = nullptr;
        if (zone && zone->m_copyObject) {
            copy = static_cast<InstantProbe*>(zone->m_copyObject);
        } else {
            copy = new InstantProbe();
            zone = newZone = new KTZone(copy);
        }
        KTActionInstant::copyWithZone(zone);
        copy->name = name;
        delete newZone;
        return copy;
    }
    void update(float) override { eventLog().push_back(name + ".run"); }

    std::string name;
};

// Runs actions through the director's action manager on real nodes.
class ActionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eventLog().clear();
        // The director shares this manager across tests, so TearDown removes every action from it.
        mgr = KTDirector::sharedDirector()->getActionManager();
        node = KTNode::create();
        // Retained so the nodes survive pool pops made during a test; TearDown releases them.
        node->retain();
        rgba = KTNodeRGBA::create();
        rgba->retain();
        // Nodes outside a running scene start their actions paused.
        node->onEnter();
        rgba->onEnter();
    }
    void TearDown() override {
        mgr->removeAllActions();
        node->onExit();
        rgba->onExit();
        node->release();
        rgba->release();
        // Drains what the test autoreleased, such as probes and composites.
        KTPoolManager::sharedPoolManager()->pop();
        eventLog().clear();
    }
    // One frame of the action manager.
    void frame(float dt) { mgr->update(dt); }
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i)
            mgr->update(dt);
    }
    std::vector<std::string> takeLog() {
        std::vector<std::string> out;
        // The swap hands back the events and leaves the shared log empty.
        out.swap(eventLog());
        return out;
    }

    // A node that runs its actions at once (nodes outside a running scene start them paused).
    static KTNode* liveNode() {
        // The node is not retained here.
        KTNode* n = KTNode::create();
        n->onEnter();
        return n;
    }

    KTActionManager* mgr = nullptr;
    KTNode* node = nullptr;
    KTNodeRGBA* rgba = nullptr;
};

using Log = std::vector<std::string>;

} // namespace actiontest
