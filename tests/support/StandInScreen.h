#pragma once
// A screen of no content, standing in the tab controller for the screens a test does not
// build, so that switching to their identifiers works as in the application.
#include "ScreenController.h"

namespace tessarin::testing {

class StandInScreen final : public ScreenController {
public:
    using ScreenController::ScreenController;
};

} // namespace tessarin::testing
