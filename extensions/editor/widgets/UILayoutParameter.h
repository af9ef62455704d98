/*
 * Declares the margin, the layout kind codes, the gravity and alignment codes, and the parameter
 * classes a widget carries for its layout. Each subclass writes its kind code in its constructor,
 * so getLayoutType tells the parameter's class without a cast. Gravity and alignment are stored as
 * plain ints, and the setters accept any value.
 */
#pragma once

#include <string>

#include "kite/base/KTObject.h"

namespace kite::ui {

// Insets in float units on each of the four sides; a default-built margin is zero on all of them.
struct Margin {
    Margin() = default;
    Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    void setMargin(float l, float t, float r, float b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }

    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// Values kept in m_layoutParameterType; a base-class parameter stays at NONE.
enum LayoutParameterType {
    LAYOUT_PARAMETER_NONE = 0,
    LAYOUT_PARAMETER_LINEAR = 1,
    LAYOUT_PARAMETER_RELATIVE = 2,
};

enum LinearGravity {
    LINEAR_GRAVITY_NONE = 0,
    LINEAR_GRAVITY_LEFT,
    LINEAR_GRAVITY_TOP,
    LINEAR_GRAVITY_RIGHT,
    LINEAR_GRAVITY_BOTTOM,
    LINEAR_GRAVITY_CENTER_VERTICAL,
    LINEAR_GRAVITY_CENTER_HORIZONTAL,
};

enum RelativeAlign {
    RELATIVE_ALIGN_NONE = 0,
    RELATIVE_ALIGN_PARENT_TOP_LEFT,
    RELATIVE_ALIGN_PARENT_TOP_CENTER_HORIZONTAL,
    RELATIVE_ALIGN_PARENT_TOP_RIGHT,
    RELATIVE_ALIGN_PARENT_LEFT_CENTER_VERTICAL,
    RELATIVE_CENTER_IN_PARENT,
    RELATIVE_ALIGN_PARENT_RIGHT_CENTER_VERTICAL,
    RELATIVE_ALIGN_PARENT_LEFT_BOTTOM,
    RELATIVE_ALIGN_PARENT_BOTTOM_CENTER_HORIZONTAL,
    RELATIVE_ALIGN_PARENT_RIGHT_BOTTOM,
    RELATIVE_LOCATION_ABOVE_LEFTALIGN,
    RELATIVE_LOCATION_ABOVE_CENTER,
    RELATIVE_LOCATION_ABOVE_RIGHTALIGN,
    RELATIVE_LOCATION_LEFT_OF_TOPALIGN,
    RELATIVE_LOCATION_LEFT_OF_CENTER,
    RELATIVE_LOCATION_LEFT_OF_BOTTOMALIGN,
    RELATIVE_LOCATION_RIGHT_OF_TOPALIGN,
    RELATIVE_LOCATION_RIGHT_OF_CENTER,
    RELATIVE_LOCATION_RIGHT_OF_BOTTOMALIGN,
    RELATIVE_LOCATION_BELOW_LEFTALIGN,
    RELATIVE_LOCATION_BELOW_CENTER,
    RELATIVE_LOCATION_BELOW_RIGHTALIGN,
};

// Placement settings a widget carries for the layout it sits in.
class LayoutParameter : public kite::KTObject {
public:
    LayoutParameter() = default;
    static LayoutParameter* create();

    void setMargin(const Margin& margin) { m_margin = margin; }
    const Margin& getMargin() const { return m_margin; }
    // Returns the kind code the constructor wrote, which lets callers pick the matching subclass
    // before casting.
    int getLayoutType() const { return m_layoutParameterType; }

    // Returns an autoreleased object of the receiver's class carrying a copy of its settings; a
    // caller that keeps it must retain it.
    LayoutParameter* clone();
    virtual LayoutParameter* createCloneInstance();
    virtual void copyProperties(LayoutParameter* model);

protected:
    Margin m_margin;
    // Protected so that only subclass constructors change it after construction.
    int m_layoutParameterType = LAYOUT_PARAMETER_NONE;
};

class LinearLayoutParameter : public LayoutParameter {
public:
    LinearLayoutParameter() { m_layoutParameterType = LAYOUT_PARAMETER_LINEAR; }
    static LinearLayoutParameter* create();

    void setGravity(int gravity) { m_gravity = gravity; }
    int getGravity() const { return m_gravity; }

    LayoutParameter* createCloneInstance() override;
    void copyProperties(LayoutParameter* model) override;

protected:
    // Stored as an int and read back unchecked; LINEAR_GRAVITY_NONE until set.
    int m_gravity = LINEAR_GRAVITY_NONE;
};

class RelativeLayoutParameter : public LayoutParameter {
public:
    RelativeLayoutParameter() { m_layoutParameterType = LAYOUT_PARAMETER_RELATIVE; }
    static RelativeLayoutParameter* create();

    void setAlign(int align) { m_align = align; }
    int getAlign() const { return m_align; }
    // A null name is stored as an empty string, so the getters return a valid C string that stays
    // valid until the name is set again or the parameter is destroyed.
    void setRelativeToWidgetName(const char* name) { m_relativeToWidgetName = name ? name : ""; }
    const char* getRelativeToWidgetName() const { return m_relativeToWidgetName.c_str(); }
    void setRelativeName(const char* name) { m_relativeName = name ? name : ""; }
    const char* getRelativeName() const { return m_relativeName.c_str(); }

    LayoutParameter* createCloneInstance() override;
    void copyProperties(LayoutParameter* model) override;

    // Scratch flag of one relative layout pass.
    bool m_laidOut = false;

protected:
    // An int holding a RelativeAlign value; RELATIVE_ALIGN_NONE until set.
    int m_align = RELATIVE_ALIGN_NONE;
    // Name given through setRelativeToWidgetName; copied by copyProperties along with the align
    // and relative name.
    std::string m_relativeToWidgetName;
    std::string m_relativeName;
};

} // namespace kite::ui
