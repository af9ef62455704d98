/*
 * Each destructor bumps the shared counter and, given a vector, appends the tag, letting tests see
 * when and in what order a container drops the last reference. create hands the new probe to the
 * current autorelease pool.
 */
#pragma once

#include <vector>

#include "kite/base/KTObject.h"

// Test object that records its destruction (and the order of destructions).
class Probe : public kite::KTObject {
public:
    explicit Probe(int* deaths, std::vector<int>* order = nullptr, int tag = 0)
        : m_deaths(deaths), m_order(order), m_tag(tag) {}
    ~Probe() override {
        if (m_deaths)
            ++*m_deaths;
        if (m_order)
            m_order->push_back(m_tag);
    }
    static Probe* create(int* deaths, std::vector<int>* order = nullptr, int tag = 0) {
        auto* p = new Probe(deaths, order, tag);
        p->autorelease();
        return p;
    }
    int tag() const { return m_tag; }

private:
    int* m_deaths;
    std::vector<int>* m_order;
    int m_tag;
};
