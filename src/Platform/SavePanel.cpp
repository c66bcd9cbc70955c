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
    // The save asks before it replaces a file, in its own alert. Qt's question reads the typed
    // name as markup when it looks like some: "<b>Q.xlsx" asks in bold, and "<img src=x>.xlsx"
    // has it load an image "x" from the folder the program runs in.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(request.defaultName);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty())
        return std::nullopt;
    return chosen.front();
}

QString pathWithSuffix(const QString& path, const QString& fileType)
{
    const QString suffix = QLatin1Char('.') + fileType;
    return path.endsWith(suffix, Qt::CaseInsensitive) ? path : path + suffix;
}

std::optional<QString> pathToWrite(const QString& chosenPath, const QString& fileType,
                                   const ReplaceQuestion& mayReplace)
{
    const QString path = pathWithSuffix(chosenPath, fileType);
    if (QFileInfo::exists(path) && !mayReplace(path))
        return std::nullopt;
    return path;
}

} // namespace tessarin::platform
