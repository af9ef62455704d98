/*
 * A plain record of one type and nine parameters, six integer and three float, each read and
 * written through its own getter and setter with no checks or conversion.
 */
#include "Classes/toolkit/Message.h"

Message::Message() {
    // Type -1 matches none of the message enumerations, which start at 0, so a message whose type
    // was never set falls through every consumer's switch.
    setType(-1);
    setIntParam1(0);
    setIntParam2(0);
    setIntParam3(0);
    setIntParam4(0);
    setIntParam5(0);
    setIntParam6(0);
    setFloatParam1(0.0f);
    setFloatParam2(0.0f);
    setFloatParam3(0.0f);
}

Message::~Message() = default;

// Plain new, with no reference counting: the queue a message is pushed to keeps only the pointer,
// and the consumer that pops it must delete it.
Message* Message::create() {
    return new Message();
}

int Message::getType() {
    return m_type;
}
void Message::setType(int type) {
    m_type = type;
}
int Message::getIntParam1() {
    return m_intParam1;
}
void Message::setIntParam1(int value) {
    m_intParam1 = value;
}
int Message::getIntParam2() {
    return m_intParam2;
}
void Message::setIntParam2(int value) {
    m_intParam2 = value;
}
int Message::getIntParam3() {
    return m_intParam3;
}
void Message::setIntParam3(int value) {
    m_intParam3 = value;
}
int Message::getIntParam4() {
    return m_intParam4;
}
void Message::setIntParam4(int value) {
    m_intParam4 = value;
}
int Message::getIntParam5() {
    return m_intParam5;
}
void Message::setIntParam5(int value) {
    m_intParam5 = value;
}
int Message::getIntParam6() {
    return m_intParam6;
}
void Message::setIntParam6(int value) {
    m_intParam6 = value;
}
float Message::getFloatParam1() {
    return m_floatParam1;
}
void Message::setFloatParam1(float value) {
    m_floatParam1 = value;
}
float Message::getFloatParam2() {
    return m_floatParam2;
}
void Message::setFloatParam2(float value) {
    m_floatParam2 = value;
}
float Message::getFloatParam3() {
    return m_floatParam3;
}
void Message::setFloatParam3(float value) {
    m_floatParam3 = value;
}
