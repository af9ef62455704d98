/*
 * Gives the view's right edge: its left edge plus the design width.
 */
#include "Classes/run/CameraPosition.h"

#include "Classes/toolkit/GameTools.h"

float CameraPosition::getViewRight() {
    return getViewLeft() + GameTools::getInstance()->designSize.width;
}
