#pragma once
// Opens the PDF guides in the desktop's viewer. The guides are real files installed beside
// the executable (guides/<name>.pdf), or under share/tessarin/guides of an installation
// prefix, since an external viewer cannot read the application's compiled-in resources.
// The URL is handed to the desktop through `UrlOpener`, which tests replace. The desktop may
// have no program for PDF files; its answer is passed on, so that the operator can be told
// where the guide is.
#include <QString>
#include <QStringList>
#include <QUrl>

namespace tessarin::platform {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Hands the URL to the desktop; false when the desktop could not open it.
    virtual bool open(const QUrl& url) = 0;

    // The opener that asks the desktop (QDesktopServices).
    static UrlOpener& desktop();
};

// The folders searched for guides, first match wins: <executable folder>/guides, then
// <executable folder>/../share/tessarin/guides.
QStringList defaultGuideFolders();

// What became of a guide asked for.
struct GuideOpening {
    enum class Outcome { Missing, Opened, NotOpened };
    Outcome outcome = Outcome::Missing;
    QString path; // the guide's file, unless it is missing
};

class GuideOpener {
public:
    explicit GuideOpener(UrlOpener& opener = UrlOpener::desktop(), QStringList folders = defaultGuideFolders());

    // The file of the guide named `resourceName` (without ".pdf"); empty when there is none.
    // A name holding a path separator names no guide.
    QString guidePath(const QString& resourceName) const;

    // Opens the guide; does nothing when it is missing.
    GuideOpening openGuide(const QString& resourceName);

    const QStringList& folders() const { return folders_; }

private:
    UrlOpener& opener_;
    QStringList folders_;
};

} // namespace tessarin::platform
