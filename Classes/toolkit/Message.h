#pragma once

// A small event record a game object posts to the screen that must react to it.
class Message final {
public:
    Message();
    ~Message();

    // A new message: type -1, every parameter 0. The caller owns it until it pushes it.
    static Message* create();

    virtual int getType();
    virtual void setType(int type);
    virtual int getIntParam1();
    virtual void setIntParam1(int value);
    virtual int getIntParam2();
    virtual void setIntParam2(int value);
    virtual int getIntParam3();
    virtual void setIntParam3(int value);
    virtual int getIntParam4();
    virtual void setIntParam4(int value);
    virtual int getIntParam5();
    virtual void setIntParam5(int value);
    virtual int getIntParam6();
    virtual void setIntParam6(int value);
    virtual float getFloatParam1();
    virtual void setFloatParam1(float value);
    virtual float getFloatParam2();
    virtual void setFloatParam2(float value);
    virtual float getFloatParam3();
    virtual void setFloatParam3(float value);

private:
    int m_type;
    int m_intParam1;
    int m_intParam2;
    int m_intParam3;
    int m_intParam4;
    int m_intParam5;
    int m_intParam6;
    float m_floatParam1;
    float m_floatParam2;
    float m_floatParam3;
};
