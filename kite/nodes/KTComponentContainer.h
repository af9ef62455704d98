#pragma once

#include <string>
#include <vector>

namespace kite {

class KTComponent;
class KTNode;

// The components of one node by name, in the order they were added. Owned by its node.
class KTComponentContainer {
public:
    explicit KTComponentContainer(KTNode* owner);
    virtual ~KTComponentContainer();

    virtual KTComponent* get(const char* name) const;
    virtual bool add(KTComponent* component);
    virtual bool remove(const char* name);
    virtual bool remove(KTComponent* component);
    virtual void removeAll();
    virtual void visit(float delta);

    bool isEmpty() const;

private:
    struct Entry {
        std::string name;
        KTComponent* component;
    };
    void removeAt(size_t index);

    bool m_hasComponents = false; // the table exists from the first add on
    std::vector<Entry> m_components;
    long m_visitIndex = -1; // position of the component being updated; -1 outside visit
    KTNode* m_owner;
};

} // namespace kite
