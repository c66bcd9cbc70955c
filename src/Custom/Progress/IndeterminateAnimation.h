#pragma once
// A progress view that is switched on and off. Turning `animate` on shows the view and
// starts it; turning it off stops it and hides the view unless `displayAfterAnimationEnds`.
// Writing the value it already has does nothing.
#include "BaseView.h"

namespace tessarin::progress {

class IndeterminateAnimation : public BaseView {
    Q_OBJECT
    Q_PROPERTY(bool displayAfterAnimationEnds READ displayAfterAnimationEnds WRITE setDisplayAfterAnimationEnds)

public:
    bool displayAfterAnimationEnds() const { return displayAfterAnimationEnds_; }
    void setDisplayAfterAnimationEnds(bool display) { displayAfterAnimationEnds_ = display; }
    bool animate() const { return animate_; }
    void setAnimate(bool animate);

protected:
    using BaseView::BaseView;
    virtual void startAnimation() = 0;
    virtual void stopAnimation() = 0;

private:
    bool displayAfterAnimationEnds_ = false;
    bool animate_ = false;
};

} // namespace tessarin::progress
