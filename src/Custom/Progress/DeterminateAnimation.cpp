/*
 * Stores progress unchanged, then lets the subclass redraw or animate it.
 */
#include "DeterminateAnimation.h"

namespace tessarin::progress {

void DeterminateAnimation::setProgress(qreal progress)
{
    progress_ = progress;
    updateProgress();
}

} // namespace tessarin::progress
