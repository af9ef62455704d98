/*
 * Each queue wraps a deque of message pointers: push appends at the back and pop takes from the
 * front, so a screen reads its messages in the order they were posted. The five accessors each
 * hold one queue made on first call, and a load-time initializer makes that first call for all
 * five.
 */
#include "Classes/toolkit/MessageQueue.h"

#include "Classes/toolkit/Message.h"

MessageQueue::MessageQueue() = default;
MessageQueue::~MessageQueue() = default;

void MessageQueue::push(Message* message) {
    m_messages.push_back(message);
}

Message* MessageQueue::pop() {
    // An empty queue answers null, so a consumer can pop until it gets null.
    if (m_messages.empty()) {
        return nullptr;
    }
    Message* front = m_messages.front();
    m_messages.pop_front();
    return front;
}

int MessageQueue::size() const {
    return static_cast<int>(m_messages.size());
}

// Never freed: the queues live as long as the process.
MessageQueue* MessageQueue::readyLayerQueue() {
    static MessageQueue* queue = new MessageQueue();
    return queue;
}

MessageQueue* MessageQueue::skyLayerQueue() {
    static MessageQueue* queue = new MessageQueue();
    return queue;
}

MessageQueue* MessageQueue::packageLotteryLayerQueue() {
    static MessageQueue* queue = new MessageQueue();
    return queue;
}

MessageQueue* MessageQueue::topLayerQueue() {
    static MessageQueue* queue = new MessageQueue();
    return queue;
}

MessageQueue* MessageQueue::mapLayerQueue() {
    static MessageQueue* queue = new MessageQueue();
    return queue;
}

namespace {
// Make the queues at load time, before any screen exists.
[[maybe_unused]] const bool g_queuesMade = [] {
    MessageQueue::readyLayerQueue();
    MessageQueue::skyLayerQueue();
    MessageQueue::packageLotteryLayerQueue();
    MessageQueue::topLayerQueue();
    MessageQueue::mapLayerQueue();
    return true;
}();
} // namespace
