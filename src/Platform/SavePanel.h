#pragma once
// The save panel: the operator names a file to write. Screens reach it only through this
// interface, so tests can answer with a path of their own instead of showing a dialog.
//
// The panel offers one file type. The non-native file dialog adds the default suffix only
// to a name without any suffix, so "backup.txt" comes back as typed; `pathToWrite` gives
// every answer the file type, whatever the panel did, and asks before that names a file
// that exists ("backup.xlsx", or "notes.txt" becoming "notes.txt.xlsx"). The panel itself
// asks nothing about a name that exists: Qt's question would read the name as markup, and
// it would ask about "notes.txt" where "notes.txt.xlsx" is what is replaced.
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

    // Application-modal. The chosen path, or nothing when the operator cancelled. A file may
    // be there: the caller asks before replacing it (`pathToWrite`).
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

// The file a save writes for the path the panel gave: that path with the file type. When a
// file is there, `mayReplace` is asked; nothing when it says no.
std::optional<QString> pathToWrite(const QString& chosenPath, const QString& fileType,
                                   const ReplaceQuestion& mayReplace);

} // namespace tessarin::platform
