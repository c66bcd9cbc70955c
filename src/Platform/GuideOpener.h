#pragma once
// Opens the PDF guides in the desktop's viewer. The guides are real files installed beside
// the executable (guides/<name>.pdf), or under share/tessarin/guides of an installation
// prefix, since an external viewer cannot read the application's compiled-in resources.
// The URL is handed to the desktop through `UrlOpener`, which tests replace.
#include <QString>
#include <QStringList>
#include <QUrl>

namespace tessarin::platform {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Hands the URL to the desktop; its answer is of no use to the callers.
    virtual void open(const QUrl& url) = 0;

    // The opener that asks the desktop (QDesktopServices).
    static UrlOpener& desktop();
};

// The folders searched for guides, first match wins: <executable folder>/guides, then
// <executable folder>/../share/tessarin/guides.
QStringList defaultGuideFolders();

class GuideOpener {
public:
    explicit GuideOpener(UrlOpener& opener = UrlOpener::desktop(), QStringList folders = defaultGuideFolders());

    // The file of the guide named `resourceName` (without ".pdf"); empty when there is none.
    // A name holding a path separator names no guide.
    QString guidePath(const QString& resourceName) const;

    // Opens the guide; does nothing when it is missing. True when it was handed on.
    bool openGuide(const QString& resourceName);

    const QStringList& folders() const { return folders_; }

private:
    UrlOpener& opener_;
    QStringList folders_;
};

} // namespace tessarin::platform
