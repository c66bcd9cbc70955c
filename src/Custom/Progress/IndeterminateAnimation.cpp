#include "IndeterminateAnimation.h"

namespace tessarin::progress {

void IndeterminateAnimation::setAnimate(bool animate)
{
    if (animate == animate_)
        return;
    animate_ = animate;
    if (animate) {
        // Un-hide only what was hidden: showing a view that sits in a window nobody has
        // shown yet would turn it into a window of its own.
        if (isHidden() && (parentWidget() || testAttribute(Qt::WA_WState_ExplicitShowHide)))
            show();
        startAnimation();
    } else {
        if (!displayAfterAnimationEnds_)
            hide();
        stopAnimation();
    }
}

} // namespace tessarin::progress
