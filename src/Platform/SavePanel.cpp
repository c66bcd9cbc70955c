#include "SavePanel.h"

#include <QFileDialog>
#include <QFileInfo>

namespace tessarin::platform {

SavePanel& SavePanel::fileDialog()
{
    static FileDialogSavePanel panel;
    return panel;
}

std::optional<QString> FileDialogSavePanel::chooseSavePath(QWidget* parent, const SavePanelRequest& request)
{
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setSizeGripEnabled(true);
    dialog.setNameFilter(QStringLiteral("*.") + request.fileType);
    dialog.setDefaultSuffix(request.fileType);
    dialog.selectFile(request.defaultName);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty())
        return std::nullopt;
    // The dialog asked about this name; the suffix is added where the save asks about its own.
    return chosen.front();
}

QString pathWithSuffix(const QString& path, const QString& fileType)
{
    const QString suffix = QLatin1Char('.') + fileType;
    return path.endsWith(suffix, Qt::CaseInsensitive) ? path : path + suffix;
}

std::optional<QString> pathToWrite(const QString& checkedPath, const QString& fileType,
                                   const ReplaceQuestion& mayReplace)
{
    const QString path = pathWithSuffix(checkedPath, fileType);
    if (path != checkedPath && QFileInfo::exists(path) && !mayReplace(path))
        return std::nullopt;
    return path;
}

} // namespace tessarin::platform
