#pragma once

#include <vector>

#include "kite/base/KTObject.h"

// Test object that records its destruction (and the order of destructions).
class Probe : public kite::KTObject {
public:
    explicit Probe(int* deaths, std::vector<int>* order = nullptr, int tag = 0)
        : m_pDeaths(deaths), m_pOrder(order), m_nTag(tag) {}
    ~Probe() override {
        if (m_pDeaths)
            ++*m_pDeaths;
        if (m_pOrder)
            m_pOrder->push_back(m_nTag);
    }
    static Probe* create(int* deaths, std::vector<int>* order = nullptr, int tag = 0) {
        auto* p = new Probe(deaths, order, tag);
        p->autorelease();
        return p;
    }
    int tag() const { return m_nTag; }

private:
    int* m_pDeaths;
    std::vector<int>* m_pOrder;
    int m_nTag;
};
