#include "SavePanel.h"

#include <QFileDialog>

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
    return pathWithSuffix(chosen.front(), request.fileType);
}

QString pathWithSuffix(const QString& path, const QString& fileType)
{
    const QString suffix = QLatin1Char('.') + fileType;
    return path.endsWith(suffix, Qt::CaseInsensitive) ? path : path + suffix;
}

} // namespace tessarin::platform
