#pragma once
// The save panel: the operator names a file to write. Screens reach it only through this
// interface, so tests can answer with a path of their own instead of showing a dialog.
//
// The panel offers one file type. The non-native file dialog adds the default suffix only
// to a name without any suffix, so "backup.txt" comes back as typed; `pathToWrite` gives
// every answer the file type, whatever the panel did. The panel asked before it named a
// file that exists, but only about the name it checked: when the file type makes it name
// another file that exists ("notes.txt" becoming "notes.txt.xlsx"), that is asked first.
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace tessarin::platform {

struct SavePanelRequest {
    QString title;         // the panel's window title
    QString defaultName;   // in the name field when the panel opens
    QString fileType;      // the only type offered, without the dot: "xlsx"
};

class SavePanel {
public:
    virtual ~SavePanel() = default;

    // Application-modal. The chosen path as the panel checked it, or nothing when the
    // operator cancelled.
    virtual std::optional<QString> chooseSavePath(QWidget* parent, const SavePanelRequest& request) = 0;

    // The panel that shows a real file dialog.
    static SavePanel& fileDialog();
};

class FileDialogSavePanel final : public SavePanel {
public:
    std::optional<QString> chooseSavePath(QWidget* parent, const SavePanelRequest& request) override;
};

// `path` ending in "." + `fileType` (any letter case counts), appended when it does not.
QString pathWithSuffix(const QString& path, const QString& fileType);

// Answers whether the file at the path given may be replaced.
using ReplaceQuestion = std::function<bool(const QString& existingPath)>;

// The file a save writes for the path the panel checked: that path with the file type. When
// that is another path and a file is there, `mayReplace` is asked; nothing when it says no.
std::optional<QString> pathToWrite(const QString& checkedPath, const QString& fileType,
                                   const ReplaceQuestion& mayReplace);

} // namespace tessarin::platform
