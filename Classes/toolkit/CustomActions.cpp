/*
 * Defines extra interval and instant actions for nodes. Shakes and rolls move a node around the
 * position or rotation it had at start and put it back on stop, and their fall-off variants shrink
 * with elapsed time. There are also one-step rotation and add-child actions, a temporary menu-item
 * lock and a counting number label. Factory methods hand each action back autoreleased, or null
 * when its init fails.
 */
#include "Classes/toolkit/CustomActions.h"

#include <cmath>
#include <cstdio>

#include "Classes/toolkit/GameTools.h"
#include "kite/base/KTMacros.h"
#include "kite/base/KTZone.h"
#include "kite/labels/KTLabelAtlas.h"
#include "kite/menus/KTMenuItem.h"
#include "kite/nodes/KTNode.h"

using namespace kite;

namespace {

template <typename T>
T* autoreleased(T* action, bool ok) {
    if (!ok) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

// (duration - elapsed) / duration, never below 0.
float remainingRate(const KTActionInterval& action) {
    float duration = action.getDuration();
    // E.g. duration 2 and elapsed 0.5 give 0.75; a zero duration gives 0 rather than dividing by
    // zero.
    float rate = duration > 0.0f ? (duration - action.getElapsed()) / duration : 0.0f;
    return rate < 0.0f ? 0.0f : rate;
}

} // namespace

bool KTShake::initWithDuration(float duration, float strengthX, float strengthY) {
    if (!KTActionInterval::initWithDuration(duration)) {
        return false;
    }
    m_strengthX = strengthX;
    m_strengthY = strengthY;
    return true;
}

void KTShake::startWithTarget(KTNode* target) {
    KTActionInterval::startWithTarget(target);
    // The start position is kept so each frame offsets from it, not from the previous frame's
    // shaken position.
    m_startX = target->getPosition().x;
    m_startY = target->getPosition().y;
}

void KTShake::shakeBy(float rate) {
    GameTools* tools = GameTools::getInstance();
    // Each axis gets a fresh random offset in [-strength, strength], scaled by the rate.
    float dx = tools->randomFloat(-m_strengthX, m_strengthX) * rate;
    float dy = tools->randomFloat(-m_strengthY, m_strengthY) * rate;
    m_target->setPosition(KTPoint(m_startX + dx, m_startY + dy));
}

void KTShake::update(float t) {
    shakeBy(t);
}

void KTShake::stop() {
    // Puts the target back where it started, so the shake leaves no lasting offset.
    m_target->setPosition(KTPoint(m_startX, m_startY));
    KTActionInterval::stop();
}

KTFallOffShake* KTFallOffShake::create(float duration, float strengthX, float strengthY) {
    auto* action = new KTFallOffShake();
    return autoreleased(action, action->initWithDuration(duration, strengthX, strengthY));
}

void KTFallOffShake::update(float) {
    // Ignores t and scales by the share of time still left, so the shake starts at full strength.
    shakeBy(remainingRate(*this));
}

bool KTRoll::initWithDuration(float duration, unsigned int swings, float angle) {
    if (!KTActionInterval::initWithDuration(duration)) {
        return false;
    }
    m_angle = angle;
    // The period is in units of t, which runs from 0 to 1: 4 swings give a period of 0.25.
    m_period = 1.0f / static_cast<float>(swings);
    return true;
}

void KTRoll::startWithTarget(KTNode* target) {
    KTActionInterval::startWithTarget(target);
    m_startAngle = target->getRotation();
}

void KTRoll::rollBy(float t, float amplitude) {
    // With period 0.25, t = 0.1 falls in the first half and turns to start - amplitude, while t =
    // 0.2 falls in the second half and turns to start + amplitude.
    float phase = std::fmod(t, m_period);
    m_target->setRotation(phase > m_period / 2.0f ? m_startAngle + amplitude
                                                  : m_startAngle - amplitude);
}

void KTRoll::update(float t) {
    rollBy(t, m_angle);
}

void KTRoll::stop() {
    m_target->setRotation(m_startAngle);
    KTActionInterval::stop();
}

KTFallOffRoll* KTFallOffRoll::create(float duration, unsigned int swings, float angle) {
    auto* action = new KTFallOffRoll();
    return autoreleased(action, action->initWithDuration(duration, swings, angle));
}

void KTFallOffRoll::update(float t) {
    rollBy(t, m_angle * remainingRate(*this));
}

KTSetRotate* KTSetRotate::create(float angle) {
    auto* action = new KTSetRotate();
    action->m_angle = angle;
    action->autorelease();
    return action;
}

void KTSetRotate::update(float) {
    m_target->setRotation(m_angle);
}

KTAddChild* KTAddChild::create(KTNode* child) {
    // Z order and tag default to the child's own values; a null child gets 0 for both.
    return create(child, child ? child->getZOrder() : 0, child ? child->getTag() : 0);
}

KTAddChild* KTAddChild::create(KTNode* child, int zOrder) {
    return create(child, zOrder, child ? child->getTag() : 0);
}

KTAddChild* KTAddChild::create(KTNode* child, int zOrder, int tag) {
    auto* action = new KTAddChild();
    action->m_child = child;
    KT_SAFE_RETAIN(child);
    action->m_zOrder = zOrder;
    action->m_tag = tag;
    action->autorelease();
    return action;
}

KTAddChild::~KTAddChild() {
    KT_SAFE_RELEASE(m_child);
}

void KTAddChild::update(float) {
    // A null child makes the step do nothing.
    if (m_child) {
        m_target->addChild(m_child, m_zOrder, m_tag);
    }
}

KTTouchDelay* KTTouchDelay::create(float duration) {
    auto* action = new KTTouchDelay();
    return autoreleased(action, action->initWithDuration(duration));
}

KTTouchDelay::~KTTouchDelay() {
    enableItem();
}

void KTTouchDelay::startWithTarget(KTNode* target) {
    KTActionInterval::startWithTarget(target);
    // Any item still held from an earlier start is enabled and released before the new target is
    // taken.
    enableItem();
    // A target that is not a menu item is left alone, and the action then only takes up time.
    m_item = dynamic_cast<KTMenuItem*>(target);
    if (m_item) {
        m_item->retain();
        m_item->setEnabled(false);
    }
}

void KTTouchDelay::update(float) {}

void KTTouchDelay::stop() {
    enableItem();
    KTActionInterval::stop();
}

void KTTouchDelay::enableItem() {
    // Removing actions from a node does not stop them, so the item is also enabled again when
    // the action goes away early; it is held until then.
    if (m_item) {
        m_item->setEnabled(true);
        m_item->release();
        m_item = nullptr;
    }
}

KTRollNumberFromTo* KTRollNumberFromTo::create(float duration, int from, int to) {
    auto* action = new KTRollNumberFromTo();
    return autoreleased(action, action->initWithDuration(duration, from, to));
}

bool KTRollNumberFromTo::initWithDuration(float duration, int from, int to) {
    if (!KTActionInterval::initWithDuration(duration)) {
        return false;
    }
    m_from = from;
    m_to = to;
    return true;
}

KTObject* KTRollNumberFromTo::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTRollNumberFromTo* copy = nullptr;
    // Fills the zone's existing copy if one is given; otherwise it makes a new action with a
    // temporary zone, which is deleted before returning.
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTRollNumberFromTo*>(zone->m_copyObject);
    } else {
        copy = new KTRollNumberFromTo();
        zone = newZone = new KTZone(copy);
    }
    KTActionInterval::copyWithZone(zone);
    copy->initWithDuration(m_duration, m_from, m_to);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTRollNumberFromTo::update(float t) {
    // E.g. from 0 to 100 at t = 0.555 gives 55.5, shown as 55, because the int cast truncates
    // toward zero.
    float value = static_cast<float>(m_from) + static_cast<float>(m_to - m_from) * t;
    // Per-frame: the digits go through a stack buffer, no string is made.
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    // A target that is not a KTLabelAtlas is left unchanged.
    if (auto* label = dynamic_cast<KTLabelAtlas*>(m_target)) {
        label->setString(text);
    }
}

KTActionInterval* KTRollNumberFromTo::reverse() {
    // The reverse counts back from m_to to m_from over the same duration.
    return create(m_duration, m_to, m_from);
}
