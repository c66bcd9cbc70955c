#pragma once
// The application's delegate: nothing to do at launch or at the end, and the two guide
// commands of the Help menu. Each opens the PDF whose name the string table gives under its
// key in the interface language; a guide that is not installed opens nothing. A guide the
// desktop cannot open (no program for PDF files) is told with an alert naming its file, so
// that the operator can open it by hand.
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QMenuBar;

namespace tessarin {

namespace platform {
class GuideOpener;
}

inline constexpr char kReadingGuideKey[] = "reading_guide";
inline constexpr char kUserManualKey[] = "op_manual";
inline constexpr char kGuideNotOpenedKey[] = "IDS_GUIDE_OPEN_FAIL";

class AppDelegate final : public QObject {
    Q_OBJECT

public:
    explicit AppDelegate(platform::GuideOpener& guides, QObject* parent = nullptr);

    void showReadingGuide();
    void showUserManual();

    // Adds the Help menu with the two guide commands. Its texts follow the interface
    // language, also after a change of language.
    void installMenu(QMenuBar& menuBar);

    QAction* readingGuideAction() const { return readingGuide_; }
    QAction* userManualAction() const { return userManual_; }

private:
    void openGuide(const char* key);
    void retitleMenu();

    platform::GuideOpener& guides_;
    QPointer<QMenu> helpMenu_;
    QPointer<QAction> readingGuide_;
    QPointer<QAction> userManual_;
};

} // namespace tessarin
