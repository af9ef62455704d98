#pragma once

#include <deque>

class Message;

// First in, first out queue of messages for one consuming screen. It never deletes a message:
// whoever pops one owns it.
class MessageQueue {
public:
    MessageQueue();
    ~MessageQueue();

    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    void push(Message* message);
    // Null when empty.
    Message* pop();
    int size() const;

    // The process-wide queues, one per consuming screen. They exist from program start and
    // outlive every screen, so a message posted while its screen is away waits for the next one.
    static MessageQueue* readyLayerQueue();
    static MessageQueue* skyLayerQueue();
    static MessageQueue* packageLotteryLayerQueue();
    static MessageQueue* topLayerQueue();
    static MessageQueue* mapLayerQueue();

private:
    std::deque<Message*> m_messages;
};
