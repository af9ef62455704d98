/*
 * Bends a continuous grid so it curls like a turning page. Each update rebuilds every vertex from
 * its original, flat position. The vertex is wrapped around a cone whose axis moves down and whose
 * angle closes as time goes on, so results never build on earlier frames.
 */
#include "kite/actions/KTPageTurn3D.h"

#include <algorithm>
#include <cmath>

#include "kite/base/KTCreator.h"
#include "kite/base/KTMacros.h"

namespace kite {

KTPageTurn3D* KTPageTurn3D::create(float duration, const KTSize& gridSize) {
    return ktCreateWith<KTPageTurn3D>(
        [&](KTPageTurn3D* action) { return action->initWithDuration(duration, gridSize); });
}

KTObject* KTPageTurn3D::copyWithZone(KTZone* zone) {
    KTZone* newZone = nullptr;
    KTPageTurn3D* copy = nullptr;
    if (zone && zone->m_copyObject) {
        copy = static_cast<KTPageTurn3D*>(zone->m_copyObject);
    } else {
        copy = new KTPageTurn3D();
        zone = newZone = new KTZone(copy);
    }
    // Fills this copy through the grid-action copy path, which stores the duration and grid size.
    KTGridAction::copyWithZone(zone);
    KT_SAFE_DELETE(newZone);
    return copy;
}

void KTPageTurn3D::update(float time) {
    // The cone's apex only starts to move after a quarter of the run; before that, tt is 0 and ay
    // stays at −100.
    const float tt = std::max(0.0f, time - 0.25f);
    const float deltaAy = tt * tt * 500;
    const float ay = -100 - deltaAy;
    const float deltaTheta = -1.5707964f * std::sqrt(time);
    // theta falls as the square root of time and reaches 0 at time 1, so the curl gets tighter
    // faster at the start.
    const float theta = 1.5707964f + deltaTheta;
    const float sinTheta = std::sin(theta);
    const float cosTheta = std::cos(theta);

    // The bound is inclusive because a grid of w×h cells has (w+1)×(h+1) vertices.
    for (int i = 0; i <= static_cast<int>(m_gridSize.width); ++i) {
        for (int j = 0; j <= static_cast<int>(m_gridSize.height); ++j) {
            const KTPoint at(static_cast<float>(i), static_cast<float>(j));
            // Starting from the original vertex each frame keeps the shape a function of time
            // alone.
            ktVertex3F p = originalVertex(at);
            const float R = std::sqrt(p.x * p.x + (p.y - ay) * (p.y - ay));
            const float r = R * sinTheta;
            const float alpha = std::asin(p.x / R);
            const float beta = alpha / sinTheta;
            const float cosBeta = std::cos(beta);
            // At time 0, sinTheta ≈ 1 and cosTheta ≈ 0, so beta = alpha and x and y work back to
            // the flat values; only z changes.
            p.x = static_cast<double>(beta) <= M_PI ? r * std::sin(beta) : 0;
            p.y = R + ay - (r * (1 - cosBeta) * sinTheta);
            p.z = (r * (1 - cosBeta) * cosTheta) / 7;
            // z is kept at 0.5 or more, so a flat page sits at 0.5 rather than 0.
            if (p.z < 0.5f)
                p.z = 0.5f;
            setVertex(at, p);
        }
    }
}

} // namespace kite
