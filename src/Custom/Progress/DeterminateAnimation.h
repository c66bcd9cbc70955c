#pragma once
// A progress view that shows a fraction. `progress` is stored as given, without clamping:
// callers keep it within 0…1 (0 empty, 1 full).
#include "BaseView.h"

namespace tessarin::progress {

class DeterminateAnimation : public BaseView {
    Q_OBJECT
    Q_PROPERTY(bool animated READ animated WRITE setAnimated)
    Q_PROPERTY(qreal progress READ progress WRITE setProgress)

public:
    bool animated() const { return animated_; }
    void setAnimated(bool animated) { animated_ = animated; }
    qreal progress() const { return progress_; }
    void setProgress(qreal progress);

protected:
    using BaseView::BaseView;
    virtual void updateProgress() = 0;

private:
    bool animated_ = true;
    qreal progress_ = 0;
};

} // namespace tessarin::progress
