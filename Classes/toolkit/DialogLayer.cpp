/*
 * Base for modal layers. The constructor takes a touch priority one step above the last live
 * dialog, and the destructor gives it back. onEnter colours the layer, claims every touch at that
 * priority, and keeps retrying every 0.1 s until children exist. It then lifts the menus and
 * scroll views inside to priority - 1, retaining each with its old priority. onExit and the
 * destructor put those priorities back and release the nodes.
 */
#include "Classes/toolkit/DialogLayer.h"

#include "extensions/scrollview/KTScrollView.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTMacros.h"
#include "kite/director/KTDirector.h"
#include "kite/input/KTTouchDispatcher.h"
#include "kite/menus/KTMenu.h"

using namespace kite;

namespace {
// A lower number is served first, so each live dialog moves the counter one step toward the front.
int s_dialogTouchPriority = -178;
} // namespace

DialogLayer::DialogLayer(bool dimmed) : isDimmed(dimmed) {
    // The counter moves at construction, but the layer reads it only in onEnter. Its priority is
    // therefore the counter's value when it enters.
    --s_dialogTouchPriority;
}

DialogLayer::~DialogLayer() {
    restorePriorities();
    // The step is given back only when the layer is destroyed, not when it leaves the stage.
    ++s_dialogTouchPriority;
}

int DialogLayer::dialogTouchPriority() {
    return s_dialogTouchPriority;
}

void DialogLayer::onEnter() {
    // The colour is set on each entry: black at alpha 180 when dimmed, fully transparent
    // otherwise.
    initWithColor(ktc4(0, 0, 0, isDimmed ? 180 : 0));
    setTouchEnabled(true);
    setTouchMode(kKTTouchesOneByOne);
    setTouchPriority(s_dialogTouchPriority);
    // The delay lets the subclass finish adding its children.
    schedule(schedule_selector(DialogLayer::raiseAfterEntering), 0.1f);
    KTLayerColor::onEnter();
}

void DialogLayer::onExit() {
    unschedule(schedule_selector(DialogLayer::raiseAfterEntering));
    // The priorities are put back on exit; the destructor's later call finds the list empty and
    // does nothing.
    restorePriorities();
    KTLayerColor::onExit();
}

void DialogLayer::registerWithTouchDispatcher() {
    KTTouchDispatcher* dispatcher = KTDirector::sharedDirector()->getTouchDispatcher();
    if (m_touchMode == kKTTouchesOneByOne) {
        // In one-by-one mode the touch is swallowed, so nothing behind the dialog receives it.
        dispatcher->addTargetedDelegate(this, getTouchPriority(), true);
    } else {
        dispatcher->addStandardDelegate(this, getTouchPriority());
    }
}

bool DialogLayer::ktTouchBegan(KTTouch*, KTEvent*) {
    // Claiming every touch is what makes the layer modal.
    return true;
}

void DialogLayer::raiseAfterEntering(float) {
    if (getChildrenCount() == 0) {
        return; // tried again 0.1 s later
    }
    raiseChildPriorities(this, getTouchPriority());
    unschedule(schedule_selector(DialogLayer::raiseAfterEntering));
}

void DialogLayer::raiseChildPriorities(KTNode* node, int priority) {
    if (!node || node->getChildrenCount() == 0) {
        return;
    }
    KTObject* object = nullptr;
    KTARRAY_FOREACH(node->getChildren(), object) {
        auto* child = static_cast<KTNode*>(object);
        // A nested dialog, and everything under it, is skipped; it lifts its own children when it
        // enters.
        if (dynamic_cast<DialogLayer*>(child)) {
            continue;
        }
        // A menu is lifted through its handler priority and not searched further. A disabled menu
        // is left alone.
        if (auto* menu = dynamic_cast<KTMenu*>(child)) {
            if (menu->isTouchEnabled()) {
                // The retain keeps the node alive until restorePriorities sets the old priority
                // back and releases it.
                menu->retain();
                m_raised.emplace_back(menu, menu->getTouchPriority());
                menu->setHandlerPriority(priority - 1);
            }
            continue;
        }
        if (auto* scroll = dynamic_cast<extension::KTScrollView*>(child)) {
            scroll->retain();
            m_raised.emplace_back(scroll, scroll->getTouchPriority());
            scroll->setTouchPriority(priority - 1);
        }
        // Any child that is not a menu, including a scroll view, is searched for more menus and
        // scroll views.
        raiseChildPriorities(child, priority);
    }
}

void DialogLayer::restorePriorities() {
    for (auto& [node, before] : m_raised) {
        // Menus and scroll views are told apart again, since each sets its priority in its own
        // way.
        if (auto* menu = dynamic_cast<KTMenu*>(node)) {
            menu->setHandlerPriority(before);
        } else if (auto* scroll = dynamic_cast<extension::KTScrollView*>(node)) {
            scroll->setTouchPriority(before);
        }
        node->release();
    }
    m_raised.clear();
}
