#pragma once
// What the measurement screen is built from: the shared state, the people store and the
// measurement file store. The application passes the shared instances; tests pass stores
// over temporary folders. Tabs are switched through the screen's tab controller and alerts
// go through the platform's alert runner, which tests replace.
namespace tessarin {

class DataContainerSingleton;
class PPGResultManager;
class UserManager;

struct MeasureScreenServices {
    DataContainerSingleton& state;
    UserManager& people;
    PPGResultManager& files;
};

} // namespace tessarin
