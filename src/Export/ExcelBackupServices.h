#pragma once
// What the Excel backup window is built from, handed to it by the composition root: the
// people store, the shared settings, the measurements, the save panel and the sheets.
// Tests pass stores over temporary files, a scripted save panel and recorded sheets.
#include "ExcelExport.h"

namespace tessarin {

class DataContainerSingleton;
class UserManager;

namespace platform {
class SavePanel;
class SheetPresenter;
}

struct ExcelBackupServices {
    UserManager& people;
    DataContainerSingleton& state;
    excel::ExportMeasurements& measurements;
    platform::SavePanel& savePanel;
    platform::SheetPresenter& sheets;
};

// The application's set: the measurement files of the data folder, the file dialog and
// sheets on real windows.
ExcelBackupServices standardExcelBackupServices(UserManager& people, DataContainerSingleton& state);

} // namespace tessarin
