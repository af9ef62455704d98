#pragma once

#include <string>

#include "kite/base/KTGeometry.h"
#include "kite/base/KTObject.h"

namespace kite {

class KTArray;
class KTDictionary;

// A named group of map objects; each object is a dictionary of its attributes as strings (and
// a "points" array for polygons).
class KTTMXObjectGroup : public KTObject {
public:
    KTTMXObjectGroup();
    ~KTTMXObjectGroup() override;

    virtual const KTPoint& getPositionOffset() { return m_positionOffset; }
    virtual void setPositionOffset(const KTPoint& offset) { m_positionOffset = offset; }
    virtual KTDictionary* getProperties() { return m_properties; }
    virtual void setProperties(KTDictionary* properties);
    virtual KTArray* getObjects() { return m_objects; }
    virtual void setObjects(KTArray* objects);

    const std::string& getGroupName() const { return m_groupName; }
    void setGroupName(const std::string& name) { m_groupName = name; }
    // The value of a group property, or null.
    KTObject* propertyNamed(const char* propertyName);
    // The first object whose "name" is the given one, or null.
    KTDictionary* objectNamed(const char* objectName);

    KTTMXObjectGroup(const KTTMXObjectGroup&) = delete;
    KTTMXObjectGroup& operator=(const KTTMXObjectGroup&) = delete;

private:
    KTPoint m_positionOffset;
    KTDictionary* m_properties;
    KTArray* m_objects;
    std::string m_groupName;
};

} // namespace kite
