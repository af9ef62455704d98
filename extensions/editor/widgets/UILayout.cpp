/*
 * Container widget that places its widget children, clips their drawing and draws an optional
 * background behind them. Adding, removing and resizing only mark the layout dirty; the next
 * sortAllChildren runs doLayout, which positions children by the linear or relative parameters
 * that supplyTheLayoutParameterLackToChild gave them. visit chooses plain drawing, a stencil pass
 * or a scissor pass. Stencil passes share file-level counters so that nested layouts each get
 * their own stencil bit, and each scissor rectangle is intersected with the nearest clipping
 * ancestor's rectangle. The background is a colour or gradient layer at z-order -2 with an
 * optional plain or nine-slice image at -1 above it.
 */
#include "extensions/editor/widgets/UILayout.h"

#include "extensions/editor/reader/ObjectFactory.h"
#include "extensions/nineslice/KTScale9Sprite.h"
#include "kite/base/KTArray.h"
#include "kite/base/KTCreator.h"
#include "kite/base/KTLog.h"
#include "kite/base/KTMacros.h"
#include "kite/director/KTDirector.h"
#include "kite/draw/KTDrawNode.h"
#include "kite/draw/KTDrawingPrimitives.h"
#include "kite/draw/KTStencilState.h"
#include "kite/math/GL/matrix.h"
#include "kite/nodes/KTLayerColor.h"
#include "kite/nodes/KTLayerGradient.h"
#include "kite/nodes/KTRGBAProtocol.h"
#include "kite/platform/KTEGLViewProtocol.h"
#include "kite/shaders/KTRenderer.h"
#include "kite/platform/KTGL.h"
#include "kite/sprites/KTSprite.h"

namespace kite::ui {

using kite::extension::KTScale9Sprite;

// Registered with the reader's object factory under "Layout" during static initialisation.
static kite::extension::ObjectFactory::TInfo s_layoutType("Layout", &Layout::createInstance);

namespace {
// Shared by every layout: one stencil bit per nesting level.
GLint s_stencilBits = -1;
// Index of the bit used by the stencil layout now being visited, or -1 outside any. s_stencilBits
// stays -1 until some layout enables stencil clipping, and until then every stencil visit draws
// unclipped.
GLint s_layer = -1;
// Cleared after the first nesting-overflow warning, so later frames do not log it again.
bool s_warnOnce = true;

// Combines an RGB colour with the stored background opacity to give the initial colour of a colour
// or gradient layer.
ktColor4B withOpacity(const ktColor3B& c, unsigned char opacity) {
    return ktc4(c.r, c.g, c.b, opacity);
}
} // namespace

Layout::Layout() {
    m_widgetType = WidgetTypeContainer;
}

Layout::~Layout() {
    // The stencil node is held through an explicit retain in setClippingEnabled rather than as a
    // child, so it is released here.
    KT_SAFE_RELEASE(m_clippingStencil);
}

Layout* Layout::create() {
    return ktCreate<Layout>();
}

bool Layout::init() {
    if (!KTNode::init() || !createWidgetContainers())
        return false;
    initRenderer();
    setBright(true);
    // Defaults are no content adaptation, zero size and an anchor at the bottom-left corner, so
    // the position gives the layout's lower-left corner.
    ignoreContentAdaptWithSize(false);
    setSize(KTSizeZero);
    setAnchorPoint(KTPointZero);
    return true;
}

kite::KTObject* Layout::createInstance() {
    return create();
}

std::string Layout::getDescription() const {
    return "Layout";
}

Widget* Layout::createCloneInstance() {
    return Layout::create();
}

// Children

void Layout::addChild(KTNode* child) {
    if (child)
        addChild(child, child->getZOrder(), child->getTag());
}

void Layout::addChild(KTNode* child, int zOrder) {
    if (child)
        addChild(child, zOrder, child->getTag());
}

void Layout::addChild(KTNode* child, int zOrder, int tag) {
    // The cast gives null for a plain node, which is then added without a layout parameter. A
    // widget gets the parameter its layout type needs before it is attached.
    supplyTheLayoutParameterLackToChild(dynamic_cast<Widget*>(child));
    Widget::addChild(child, zOrder, tag);
    // Placement waits for doLayout; no child moves here.
    m_doLayoutDirty = true;
}

void Layout::removeChild(KTNode* child) {
    removeChild(child, true);
}

void Layout::removeChild(KTNode* child, bool cleanup) {
    Widget::removeChild(child, cleanup);
    m_doLayoutDirty = true;
}

void Layout::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Layout::removeAllChildrenWithCleanup(bool cleanup) {
    Widget::removeAllChildrenWithCleanup(cleanup);
    m_doLayoutDirty = true;
}

void Layout::sortAllChildren() {
    Widget::sortAllChildren();
    // Sorting is where pending placement happens. doLayout returns at once when nothing has marked
    // the layout dirty.
    doLayout();
}

void Layout::supplyTheLayoutParameterLackToChild(Widget* child) {
    if (!child)
        return;
    // A parameter the child already has is kept. Absolute layouts add none, and a parameter of the
    // other kind stays on the child unused.
    switch (m_layoutType) {
        case LAYOUT_LINEAR_VERTICAL:
        case LAYOUT_LINEAR_HORIZONTAL:
            if (!child->getLayoutParameter(LAYOUT_PARAMETER_LINEAR))
                child->setLayoutParameter(LinearLayoutParameter::create());
            break;
        case LAYOUT_RELATIVE:
            if (!child->getLayoutParameter(LAYOUT_PARAMETER_RELATIVE))
                child->setLayoutParameter(RelativeLayoutParameter::create());
            break;
        default:
            break;
    }
}

void Layout::setLayoutType(int type) {
    m_layoutType = type;
    KTObject* obj = nullptr;
    // Only widget children are visited, so plain nodes added as children are never given
    // parameters or placed.
    KTARRAY_FOREACH(m_widgetChildren, obj) {
        supplyTheLayoutParameterLackToChild(dynamic_cast<Widget*>(obj));
    }
    m_doLayoutDirty = true;
}

// Lifecycle

void Layout::onEnter() {
    Widget::onEnter();
    if (m_clippingStencil)
        m_clippingStencil->onEnter();
    // Entering a scene forces a new placement and a new clipping rectangle, since the rectangle
    // depends on the world transform and on the clipping ancestors.
    m_doLayoutDirty = true;
    m_clippingRectDirty = true;
}

void Layout::onExit() {
    Widget::onExit();
    if (m_clippingStencil)
        m_clippingStencil->onExit();
}

bool Layout::hitTest(const KTPoint& pt) {
    KTPoint local = convertToNodeSpace(pt);
    // Edges count as hits, in node space from (0,0) to the size. For a 100x50 layout, local (100,
    // 50) hits and (100.5, 50) misses.
    return local.x >= 0.0f && local.x <= m_size.width && local.y >= 0.0f &&
           local.y <= m_size.height;
}

void Layout::onSizeChanged() {
    Widget::onSizeChanged();
    setContentSize(m_size);
    // The stencil polygon and the background layers follow the new size. The image stays centred,
    // e.g. at (60, 40) for a 120x80 layout.
    setStencilClippingSize();
    m_doLayoutDirty = true;
    m_clippingRectDirty = true;
    if (m_backGroundImage) {
        m_backGroundImage->setPosition(KTPoint(m_size.width / 2.0f, m_size.height / 2.0f));
        if (m_backGroundScale9Enabled)
            static_cast<KTScale9Sprite*>(m_backGroundImage)->setPreferredSize(m_size);
    }
    if (m_colorRender)
        m_colorRender->setContentSize(m_size);
    if (m_gradientRender)
        m_gradientRender->setContentSize(m_size);
}

// Clipping

void Layout::setClippingType(int type) {
    if (type == m_clippingType)
        return;
    // Clipping is switched off and back on so that the stencil node is released or created to suit
    // the new type. Moving from stencil to scissor while clipping is on releases the node, and the
    // reverse creates one.
    bool clippingWasOn = isClippingEnabled();
    setClippingEnabled(false);
    m_clippingType = type;
    setClippingEnabled(clippingWasOn);
}

void Layout::setClippingEnabled(bool able) {
    if (able == m_clippingEnabled)
        return;
    m_clippingEnabled = able;
    // The flag alone is enough for scissor clipping; only stencil clipping needs a node.
    if (m_clippingType != LAYOUT_CLIPPING_STENCIL)
        return;
    if (able) {
        // Queried here, while the GL context is current, and shared by all layouts as the number
        // of nesting levels available.
        glGetIntegerv(GL_STENCIL_BITS, &s_stencilBits);
        m_clippingStencil = KTDrawNode::create();
        if (!m_clippingStencil)
            return;
        // The node is not a child, so the scene does not send it onEnter. If this layout is
        // already running, the node is entered by hand here, and onExit below mirrors that.
        if (m_running)
            m_clippingStencil->onEnter();
        m_clippingStencil->retain();
        setStencilClippingSize();
    } else if (m_clippingStencil) {
        if (m_running)
            m_clippingStencil->onExit();
        m_clippingStencil->release();
        m_clippingStencil = nullptr;
    }
}

void Layout::setStencilClippingSize() {
    if (!m_clippingEnabled || m_clippingType != LAYOUT_CLIPPING_STENCIL || !m_clippingStencil)
        return;
    // Rectangle covering the layout in node space, e.g. (0,0), (200,0), (200,100), (0,100) for a
    // 200x100 layout. Its colour never reaches the screen, because the stencil test fails every
    // fragment while it is drawn.
    const KTPoint rect[4] = {KTPoint(0, 0), KTPoint(m_size.width, 0),
                             KTPoint(m_size.width, m_size.height), KTPoint(0, m_size.height)};
    const ktColor4F green = ktc4f(0, 1, 0, 1);
    m_clippingStencil->clear();
    m_clippingStencil->drawPolygon(rect, 4, green, 0, green);
}

void Layout::visit() {
    // A disabled layout draws neither itself nor its children.
    if (!m_enabled)
        return;
    if (!m_clippingEnabled) {
        KTNode::visit();
        return;
    }
    if (m_clippingType == LAYOUT_CLIPPING_STENCIL)
        stencilClippingVisit();
    else
        scissorClippingVisit();
}

void Layout::stencilClippingVisit() {
    // Without a visible stencil node or any stencil bits, the children are drawn unclipped.
    if (!m_clippingStencil || !m_clippingStencil->isVisible() || s_stencilBits < 1) {
        KTNode::visit();
        return;
    }
    // Each nesting level takes the next bit. With 8 stencil bits, levels 0 to 7 are usable, and a
    // layout visited while s_layer is already 7 draws unclipped.
    if (s_layer + 1 == s_stencilBits) {
        if (s_warnOnce) {
            KTLog("Nesting more than %d stencils is not supported. Everything will be drawn "
                  "without stencil for this node and its childs.",
                  s_stencilBits);
            s_warnOnce = false;
        }
        KTNode::visit();
        return;
    }
    ++s_layer;
    // Worked masks: at s_layer 0 they are 1, 0 and 1. At s_layer 2 they are 4, 3 and 7, so the
    // final GL_EQUAL test on 7 passes only where this layout's bit and both enclosing layouts'
    // bits are set.
    const GLint maskLayer = 1 << s_layer;
    const GLint maskLayerL = maskLayer - 1;
    const GLint maskLayerLe = maskLayer | maskLayerL;

    KTStencilState saved;
    // Saving the stencil state puts the enclosing level's test back in force once this layout's
    // children are drawn.
    saved.save();

    glEnable(GL_STENCIL_TEST);
    // Writes are limited to this level's bit, so the bits of outer levels survive.
    glStencilMask(static_cast<GLuint>(maskLayer));
    GLboolean depthWriteMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWriteMask);
    // Depth writes are turned off while the mask shapes are drawn so that they leave no depth. The
    // saved setting is restored before the children draw.
    glDepthMask(GL_FALSE);

    // Clear this level's bit over the whole screen.
    glStencilFunc(GL_NEVER, maskLayer, static_cast<GLuint>(maskLayer));
    // GL_NEVER fails every fragment, so the fail operation GL_ZERO clears this level's bit without
    // touching colour.
    glStencilOp(GL_ZERO, GL_KEEP, GL_KEEP);
    mxGLMatrixMode(MX_GL_MODELVIEW);
    mxGLPushMatrix();
    // Identity model-view and projection matrices make the rectangle from (-1,-1) to (1,1) cover
    // the whole viewport in clip space.
    mxGLLoadIdentity();
    mxGLMatrixMode(MX_GL_PROJECTION);
    mxGLPushMatrix();
    mxGLLoadIdentity();
    ktDrawSolidRect(KTPoint(-1, -1), KTPoint(1, 1), ktc4f(1, 1, 1, 1));
    mxGLMatrixMode(MX_GL_PROJECTION);
    mxGLPopMatrix();
    mxGLMatrixMode(MX_GL_MODELVIEW);
    mxGLPopMatrix();

    // Set it where the layout's rectangle lies.
    glStencilFunc(GL_NEVER, maskLayer, static_cast<GLuint>(maskLayer));
    // The same always-failing test now writes the bit wherever the stencil polygon, drawn in this
    // layout's transform, covers.
    glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
    mxGLPushMatrix();
    transform();
    m_clippingStencil->visit();
    mxGLPopMatrix();
    // The stencil's own quads land in the stencil buffer only.
    ktFlushQuads();

    glDepthMask(depthWriteMask);
    // Children then draw only where every bit up to and including this level is set.
    glStencilFunc(GL_EQUAL, maskLayerLe, static_cast<GLuint>(maskLayerLe));
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);

    KTNode::visit();

    saved.restore();
    --s_layer;
}

const KTRect& Layout::getClippingRect() {
    // The cached rectangle is rebuilt only when dirty, which this file sets in onEnter and
    // onSizeChanged. Moving the layout alone keeps the old rectangle.
    if (!m_clippingRectDirty)
        return m_clippingRect;
    m_handleScissor = true;
    KTPoint worldPos = convertToWorldSpace(KTPointZero);
    KTAffineTransform t = nodeToWorldTransform();
    // The node-to-world scale factors give the on-screen size; for example, a width of 200 at
    // scale 0.5 gives 100.
    float scissorWidth = m_size.width * t.a;
    float scissorHeight = m_size.height * t.d;
    m_clippingParent = nullptr;
    // The nearest clipping layout ancestor, of either type, becomes the parent to intersect with.
    // The walk stops at the first scissor-clipping ancestor, which means the scissor test is
    // already on and this layout only narrows the box.
    for (KTNode* parent = getParent(); parent; parent = parent->getParent()) {
        auto* layout = dynamic_cast<Layout*>(parent);
        if (!layout)
            continue;
        if (layout->isClippingEnabled()) {
            if (!m_clippingParent)
                m_clippingParent = layout;
            if (layout->getClippingType() == LAYOUT_CLIPPING_SCISSOR) {
                m_handleScissor = false;
                break;
            }
        }
    }
    KTPoint anchor = getAnchorPoint();
    float x = worldPos.x - scissorWidth * anchor.x;
    float y = worldPos.y - scissorHeight * anchor.y;
    float w = scissorWidth;
    float h = scissorHeight;
    // The rectangle is trimmed to the parent's rectangle. With a parent at (0,0,100,100) and this
    // layout at world (80,10) sized 50x50, the right overflow is 30, so the width becomes 20.
    // Negative sizes are floored at zero.
    if (m_clippingParent) {
        // This call may rebuild the ancestor's own cached rectangle first.
        KTRect parentRect = m_clippingParent->getClippingRect();
        float leftOffset = worldPos.x - parentRect.origin.x;
        if (leftOffset < 0.0f) {
            x = parentRect.origin.x;
            w += leftOffset;
        }
        float rightOffset =
            (worldPos.x + scissorWidth) - (parentRect.origin.x + parentRect.size.width);
        if (rightOffset > 0.0f)
            w -= rightOffset;
        float topOffset =
            (worldPos.y + scissorHeight) - (parentRect.origin.y + parentRect.size.height);
        if (topOffset > 0.0f)
            h -= topOffset;
        float bottomOffset = worldPos.y - parentRect.origin.y;
        if (bottomOffset < 0.0f) {
            y = parentRect.origin.y;
            h += bottomOffset;
        }
        if (w < 0.0f)
            w = 0.0f;
        if (h < 0.0f)
            h = 0.0f;
    }
    m_clippingRect = KTRect(x, y, w, h);
    m_clippingRectDirty = false;
    return m_clippingRect;
}

void Layout::scissorClippingVisit() {
    KTRect rect = getClippingRect();
    // Quads batched before this point are drawn before the scissor changes, and those batched by
    // the children are drawn before the scissor is lifted.
    ktFlushQuads();
    // Only the outermost scissor layout turns the test on and off; nested ones just set a narrower
    // box inside it.
    if (m_handleScissor)
        glEnable(GL_SCISSOR_TEST);
    if (KTEGLViewProtocol* view = KTDirector::sharedDirector()->getOpenGLView())
        view->setScissorInPoints(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    KTNode::visit();
    ktFlushQuads();
    if (m_handleScissor)
        glDisable(GL_SCISSOR_TEST);
}

// Background

void Layout::addBackGroundImage() {
    // Nine-slice images take the layout size as their preferred size, while plain sprites keep
    // their texture size.
    if (m_backGroundScale9Enabled) {
        KTScale9Sprite* image = KTScale9Sprite::create();
        image->setPreferredSize(m_size);
        m_backGroundImage = image;
    } else {
        m_backGroundImage = KTSprite::create();
    }
    // Z-order -1 puts the image above the colour layers at -2.
    KTNode::addChild(m_backGroundImage, -1, -1);
    m_backGroundImage->setPosition(KTPoint(m_size.width / 2.0f, m_size.height / 2.0f));
}

void Layout::removeBackGroundImage() {
    if (!m_backGroundImage)
        return;
    KTNode::removeChild(m_backGroundImage, true);
    m_backGroundImage = nullptr;
    // The name is cleared so that a later scale9 switch or clone does not bring the image back.
    m_backGroundImageFileName.clear();
}

void Layout::setBackGroundImage(const char* fileName, int texType) {
    if (!fileName || !*fileName)
        return;
    if (!m_backGroundImage)
        addBackGroundImage();
    m_backGroundImageFileName = fileName;
    m_bgImageTexType = texType;
    if (m_backGroundScale9Enabled) {
        auto* image = static_cast<KTScale9Sprite*>(m_backGroundImage);
        if (texType == UI_TEX_TYPE_LOCAL)
            image->initWithFile(fileName);
        else if (texType == UI_TEX_TYPE_PLIST)
            image->initWithSpriteFrameName(fileName);
        image->setPreferredSize(m_size);
    } else {
        auto* image = static_cast<KTSprite*>(m_backGroundImage);
        if (texType == UI_TEX_TYPE_LOCAL)
            image->initWithFile(fileName);
        else if (texType == UI_TEX_TYPE_PLIST)
            image->initWithSpriteFrameName(fileName);
    }
    m_backGroundImage->setPosition(KTPoint(m_size.width / 2.0f, m_size.height / 2.0f));
    // A newly loaded image starts at white and full opacity, through whichever node supplies the
    // colour interface.
    if (auto* rgba = dynamic_cast<KTRGBAProtocol*>(m_backGroundImage)) {
        rgba->setColor(ktc3(255, 255, 255));
        rgba->setOpacity(255);
    }
}

void Layout::setBackGroundImageScale9Enabled(bool able) {
    if (able == m_backGroundScale9Enabled)
        return;
    if (m_backGroundImage) {
        // The image node is rebuilt as the other class and reloaded from the stored name and cap
        // insets. With no stored name, the new node stays empty, because setBackGroundImage
        // ignores empty names.
        KTNode::removeChild(m_backGroundImage, true);
        m_backGroundImage = nullptr;
    }
    m_backGroundScale9Enabled = able;
    addBackGroundImage();
    // The name is copied locally so that the pointer passed to setBackGroundImage does not point
    // into the member that call assigns.
    std::string name = m_backGroundImageFileName;
    setBackGroundImage(name.c_str(), m_bgImageTexType);
    setBackGroundImageCapInsets(m_backGroundImageCapInsets);
}

void Layout::setBackGroundImageCapInsets(const KTRect& capInsets) {
    m_backGroundImageCapInsets = capInsets;
    if (m_backGroundScale9Enabled && m_backGroundImage)
        static_cast<KTScale9Sprite*>(m_backGroundImage)->setCapInsets(capInsets);
}

void Layout::setBackGroundColorType(int type) {
    if (type == m_colorType)
        return;
    auto dropColour = [this] {
        if (m_colorRender) {
            KTNode::removeChild(m_colorRender, true);
            m_colorRender = nullptr;
        }
    };
    auto dropGradient = [this] {
        if (m_gradientRender) {
            KTNode::removeChild(m_gradientRender, true);
            m_gradientRender = nullptr;
        }
    };
    // Only the layer of the old type is removed; any other type value removes both layers.
    if (m_colorType == LAYOUT_COLOR_SOLID) {
        dropColour();
    } else if (m_colorType == LAYOUT_COLOR_GRADIENT) {
        dropGradient();
    } else {
        dropColour();
        dropGradient();
    }
    m_colorType = type;
    if (type == LAYOUT_COLOR_SOLID) {
        // Opacity and colour are applied again from the stored values after the layer is created.
        m_colorRender = KTLayerColor::create(withOpacity(m_backGroundColor, m_backGroundOpacity));
        m_colorRender->setContentSize(m_size);
        m_colorRender->setOpacity(m_backGroundOpacity);
        m_colorRender->setColor(m_backGroundColor);
        // Z-order -2 keeps the colour layer below the background image.
        KTNode::addChild(m_colorRender, -2, -1);
    } else if (type == LAYOUT_COLOR_GRADIENT) {
        m_gradientRender =
            KTLayerGradient::create(withOpacity(m_backGroundStartColor, m_backGroundOpacity),
                                    withOpacity(m_backGroundEndColor, m_backGroundOpacity));
        m_gradientRender->setContentSize(m_size);
        m_gradientRender->setOpacity(m_backGroundOpacity);
        m_gradientRender->setStartColor(m_backGroundStartColor);
        m_gradientRender->setEndColor(m_backGroundEndColor);
        m_gradientRender->setVector(m_alongVector);
        KTNode::addChild(m_gradientRender, -2, -1);
    }
}

void Layout::setBackGroundColor(const ktColor3B& color) {
    m_backGroundColor = color;
    if (m_colorRender)
        m_colorRender->setColor(color);
}

void Layout::setBackGroundColor(const ktColor3B& startColor, const ktColor3B& endColor) {
    m_backGroundStartColor = startColor;
    if (m_gradientRender)
        m_gradientRender->setStartColor(startColor);
    m_backGroundEndColor = endColor;
    if (m_gradientRender)
        m_gradientRender->setEndColor(endColor);
}

void Layout::setBackGroundColorOpacity(unsigned char opacity) {
    m_backGroundOpacity = opacity;
    // Only the layer of the current type receives the value; the stored value seeds any layer
    // created later.
    if (m_colorType == LAYOUT_COLOR_GRADIENT && m_gradientRender)
        m_gradientRender->setOpacity(opacity);
    else if (m_colorType == LAYOUT_COLOR_SOLID && m_colorRender)
        m_colorRender->setOpacity(opacity);
}

void Layout::setBackGroundColorVector(const KTPoint& vector) {
    m_alongVector = vector;
    if (m_gradientRender)
        m_gradientRender->setVector(vector);
}

// Placement

void Layout::doLayout() {
    if (!m_doLayoutDirty)
        return;
    // Absolute layouts leave children where they are, and the flag is still cleared.
    switch (m_layoutType) {
        case LAYOUT_LINEAR_VERTICAL:
            doLinearVertical();
            break;
        case LAYOUT_LINEAR_HORIZONTAL:
            doLinearHorizontal();
            break;
        case LAYOUT_RELATIVE:
            doRelative();
            break;
        default:
            break;
    }
    m_doLayoutDirty = false;
}

namespace {
LinearLayoutParameter* linearParameter(Widget* widget) {
    // Returns null for a null widget, or when the widget's stored parameter is not the linear
    // kind.
    return widget ? dynamic_cast<LinearLayoutParameter*>(
                        widget->getLayoutParameter(LAYOUT_PARAMETER_LINEAR))
                  : nullptr;
}

RelativeLayoutParameter* relativeParameter(Widget* widget) {
    return widget ? dynamic_cast<RelativeLayoutParameter*>(
                        widget->getLayoutParameter(LAYOUT_PARAMETER_RELATIVE))
                  : nullptr;
}
} // namespace

void Layout::doLinearVertical() {
    const KTSize layoutSize = m_size;
    // Children stack downward from the top edge in array order, and topBoundary is the bottom of
    // the last placed child less its bottom margin. Example: layout height 100, child 20x30 with
    // anchor (0.5,0.5) and top margin 5 gives y = 100 - 15 - 5 = 80, so its bottom is at 65.
    float topBoundary = layoutSize.height;
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(m_widgetChildren, obj) {
        auto* child = dynamic_cast<Widget*>(obj);
        LinearLayoutParameter* parameter = linearParameter(child);
        // Children without a linear parameter are neither placed nor counted in the stack.
        if (!parameter)
            continue;
        KTPoint ap = child->getAnchorPoint();
        KTSize cs = child->getSize();
        float x = ap.x * cs.width;
        float y = topBoundary - (1.0f - ap.y) * cs.height;
        // The default gravity puts the child's left edge at x 0.
        if (parameter->getGravity() == LINEAR_GRAVITY_CENTER_HORIZONTAL)
            x = layoutSize.width / 2.0f - cs.width * (0.5f - ap.x);
        else if (parameter->getGravity() == LINEAR_GRAVITY_RIGHT)
            x = layoutSize.width - (1.0f - ap.x) * cs.width;
        const Margin& m = parameter->getMargin();
        child->setPosition(KTPoint(x + m.left, y - m.top));
        topBoundary = child->getBottomInParent() - m.bottom;
    }
}

void Layout::doLinearHorizontal() {
    const KTSize layoutSize = m_size;
    // Children run rightward from x 0, and each child starts at the previous child's right edge
    // plus that child's right margin. For example, a 40-wide child with right margin 5 leaves the
    // boundary at 45.
    float leftBoundary = 0.0f;
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(m_widgetChildren, obj) {
        auto* child = dynamic_cast<Widget*>(obj);
        LinearLayoutParameter* parameter = linearParameter(child);
        if (!parameter)
            continue;
        KTPoint ap = child->getAnchorPoint();
        KTSize cs = child->getSize();
        float x = leftBoundary + ap.x * cs.width;
        float y = layoutSize.height - (1.0f - ap.y) * cs.height;
        // The default gravity aligns the child's top edge with the layout's top.
        if (parameter->getGravity() == LINEAR_GRAVITY_BOTTOM)
            y = ap.y * cs.height;
        else if (parameter->getGravity() == LINEAR_GRAVITY_CENTER_VERTICAL)
            y = layoutSize.height / 2.0f - cs.height * (0.5f - ap.y);
        const Margin& m = parameter->getMargin();
        child->setPosition(KTPoint(x + m.left, y - m.top));
        leftBoundary = child->getRightInParent() + m.right;
    }
}

namespace {
// Where each alignment puts a child: its x from the parent's or the sibling's edges, its y
// likewise, and which margins move it (+1 adds left or bottom, -1 takes right or top).
enum XRule { X_LEFT, X_MID, X_RIGHT, X_SIB_LEFT, X_SIB_MID, X_SIB_RIGHT, X_LEFT_OF, X_RIGHT_OF };
enum YRule { Y_TOP, Y_MID, Y_BOTTOM, Y_ABOVE, Y_SIB_TOP, Y_SIB_MID, Y_SIB_BOTTOM, Y_BELOW };
struct AlignRule {
    XRule x;
    YRule y;
    int marginX;
    int marginY;
};
// The table is indexed directly by the alignment value, so its order must match the alignment
// enumeration.
constexpr AlignRule kAlignRules[] = {
    {X_LEFT, Y_TOP, 1, -1},           {X_LEFT, Y_TOP, 1, -1},         {X_MID, Y_TOP, 0, -1},
    {X_RIGHT, Y_TOP, -1, -1},         {X_LEFT, Y_MID, 1, 0},          {X_MID, Y_MID, 0, 0},
    {X_RIGHT, Y_MID, -1, 0},          {X_LEFT, Y_BOTTOM, 1, 1},       {X_MID, Y_BOTTOM, 0, 1},
    {X_RIGHT, Y_BOTTOM, -1, 1},       {X_SIB_LEFT, Y_ABOVE, 1, 1},    {X_SIB_MID, Y_ABOVE, 0, 1},
    {X_SIB_RIGHT, Y_ABOVE, -1, 1},    {X_LEFT_OF, Y_SIB_TOP, -1, -1}, {X_LEFT_OF, Y_SIB_MID, -1, 0},
    {X_LEFT_OF, Y_SIB_BOTTOM, -1, 1}, {X_RIGHT_OF, Y_SIB_TOP, 1, -1}, {X_RIGHT_OF, Y_SIB_MID, 1, 0},
    {X_RIGHT_OF, Y_SIB_BOTTOM, 1, 1}, {X_SIB_LEFT, Y_BELOW, 1, -1},   {X_SIB_MID, Y_BELOW, 0, -1},
    {X_SIB_RIGHT, Y_BELOW, -1, -1},
};

// The child's position for an alignment; a sibling rule without a sibling starts from (0, 0).
KTPoint relativePosition(int align, bool hasSibling, const KTPoint& ap, const KTSize& cs,
                         const Margin& m, const KTSize& L, float Rl = 0, float Rr = 0, float Rt = 0,
                         float Rb = 0, const KTSize& Rs = KTSizeZero) {
    // Values outside the table give (0,0) with no margins.
    if (align < 0 || align > RELATIVE_LOCATION_BELOW_RIGHTALIGN)
        return KTPointZero;
    const AlignRule& rule = kAlignRules[align];
    const bool sibling = align >= RELATIVE_LOCATION_ABOVE_LEFTALIGN;
    float x = 0.0f;
    float y = 0.0f;
    if (!sibling || hasSibling) {
        switch (rule.x) {
            case X_LEFT:
                x = ap.x * cs.width;
                break;
            case X_MID:
                // Worked X_MID: a layout 200 wide and a child 50 wide with anchor 0.5 give x =
                // 100. X_RIGHT with the same numbers gives 200 - 25 = 175.
                x = L.width * 0.5f - cs.width * (0.5f - ap.x);
                break;
            case X_RIGHT:
                x = L.width - (1.0f - ap.x) * cs.width;
                break;
            case X_SIB_LEFT:
                x = Rl + ap.x * cs.width;
                break;
            case X_SIB_MID:
                // Centres the child on the sibling. With sibling left 40 and width 100, and a
                // child 20 wide with anchor 0: x = 40 + 50 - 10 = 80, so the child spans 80 to 100
                // around the sibling's centre at 90.
                x = Rl + Rs.width * 0.5f + ap.x * cs.width - cs.width * 0.5f;
                break;
            case X_SIB_RIGHT:
                x = Rr - (1.0f - ap.x) * cs.width;
                break;
            case X_LEFT_OF:
                x = Rl - (1.0f - ap.x) * cs.width;
                break;
            case X_RIGHT_OF:
                x = Rr + ap.x * cs.width;
                break;
        }
        switch (rule.y) {
            case Y_TOP:
                y = L.height - (1.0f - ap.y) * cs.height;
                break;
            case Y_MID:
                y = L.height * 0.5f - cs.height * (0.5f - ap.y);
                break;
            case Y_BOTTOM:
                y = ap.y * cs.height;
                break;
            case Y_ABOVE:
                y = Rt + ap.y * cs.height;
                break;
            case Y_SIB_TOP:
                y = Rt - (1.0f - ap.y) * cs.height;
                break;
            case Y_SIB_MID:
                y = Rb + Rs.height * 0.5f + ap.y * cs.height - cs.height * 0.5f;
                break;
            case Y_SIB_BOTTOM:
                y = Rb + ap.y * cs.height;
                break;
            case Y_BELOW:
                y = Rb - (1.0f - ap.y) * cs.height;
                break;
        }
    }
    // Margins apply even to a sibling rule that has no sibling, shifting the child away from
    // (0,0).
    x += rule.marginX > 0 ? m.left : rule.marginX < 0 ? -m.right : 0.0f;
    y += rule.marginY > 0 ? m.bottom : rule.marginY < 0 ? -m.top : 0.0f;
    return KTPoint(x, y);
}
} // namespace

void Layout::doRelative() {
    const KTSize L = m_size;
    // Every child with a relative parameter is marked unplaced first, so the passes below start
    // from a clean state.
    int unplaced = 0;
    KTObject* obj = nullptr;
    KTARRAY_FOREACH(m_widgetChildren, obj) {
        if (RelativeLayoutParameter* parameter = relativeParameter(dynamic_cast<Widget*>(obj))) {
            parameter->m_laidOut = false;
            ++unplaced;
        }
    }
    // Repeated passes settle dependencies. A child aligned to a sibling not yet placed waits for a
    // later pass, so a child earlier in the array that depends on a later one needs one pass more.
    while (unplaced > 0) {
        int placedThisPass = 0;
        KTARRAY_FOREACH(m_widgetChildren, obj) {
            auto* child = dynamic_cast<Widget*>(obj);
            RelativeLayoutParameter* parameter = relativeParameter(child);
            if (!parameter || parameter->m_laidOut)
                continue;
            const int align = parameter->getAlign();
            Widget* relative = nullptr;
            // The sibling is looked up by name on every pass; an empty name means no sibling.
            if (*parameter->getRelativeToWidgetName())
                relative = WidgetFinder::findWidgetByRelativeName(
                    this, parameter->getRelativeToWidgetName());
            // A sibling with no relative parameter counts as already placed. Parent alignments do
            // not wait for a named sibling.
            if (align >= RELATIVE_LOCATION_ABOVE_LEFTALIGN &&
                align <= RELATIVE_LOCATION_BELOW_RIGHTALIGN && relative) {
                RelativeLayoutParameter* rp = relativeParameter(relative);
                if (rp && !rp->m_laidOut)
                    continue;
            }
            const KTPoint ap = child->getAnchorPoint();
            const KTSize cs = child->getSize();
            const Margin& m = parameter->getMargin();
            // For parent alignments the sibling's edges are passed but unused, since
            // relativePosition reads them only for sibling rules.
            if (relative)
                child->setPosition(
                    relativePosition(align, true, ap, cs, m, L, relative->getLeftInParent(),
                                     relative->getRightInParent(), relative->getTopInParent(),
                                     relative->getBottomInParent(), relative->getSize()));
            else
                child->setPosition(relativePosition(align, false, ap, cs, m, L));
            parameter->m_laidOut = true;
            --unplaced;
            ++placedThisPass;
        }
        // A cycle of siblings (or a child placed against itself) can never be placed: stop
        // rather than loop for ever.
        if (placedThisPass == 0) {
            KTLog("Layout: %d children are placed relative to each other in a cycle and stay "
                  "where they are",
                  unplaced);
            break;
        }
    }
}

void Layout::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<Layout*>(widget);
    if (!model)
        return;
    // Scale9 is set first so the image loads into a node of the right class. The colour type is
    // set before the colours so the new layer receives them.
    setBackGroundImageScale9Enabled(model->m_backGroundScale9Enabled);
    setBackGroundImage(model->m_backGroundImageFileName.c_str(), model->m_bgImageTexType);
    setBackGroundImageCapInsets(model->m_backGroundImageCapInsets);
    setBackGroundColorType(model->m_colorType);
    setBackGroundColor(model->m_backGroundColor);
    setBackGroundColor(model->m_backGroundStartColor, model->m_backGroundEndColor);
    setBackGroundColorOpacity(model->m_backGroundOpacity);
    setBackGroundColorVector(model->m_alongVector);
    setLayoutType(model->m_layoutType);
    // Clipping is enabled under this widget's current type and then retyped, which creates or
    // releases the stencil node as needed.
    setClippingEnabled(model->m_clippingEnabled);
    setClippingType(model->m_clippingType);
}

} // namespace kite::ui
