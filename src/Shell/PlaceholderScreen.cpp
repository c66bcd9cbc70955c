/*
 * Shows a centred plain-text notice and a button back to the main tab. Both texts are looked up in
 * willAppear, so each showing uses the current language.
 */
#include "PlaceholderScreen.h"

#include "Localize.h"
#include "TabIdentifiers.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessarin {

PlaceholderScreen::PlaceholderScreen(QWidget* parent)
    : ScreenController(parent), notice_(new QLabel(this)), back_(new QPushButton(this))
{
    setAutoFillBackground(true);
    notice_->setTextFormat(Qt::PlainText);
    notice_->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(notice_);
    layout->addWidget(back_, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    // Goes through the tab controller, so the main screen hears willAppear. The click does nothing
    // when no controller holds this screen.
    connect(back_, &QPushButton::clicked, this, [this] { selectTab(QLatin1String(tabs::kMainTab)); });
}

void PlaceholderScreen::willAppear()
{
    notice_->setText(localized(QStringLiteral("IDS_SCREEN_NOT_READY")));
    back_->setText(localized(QStringLiteral("IDS_BACK_TO_MAIN")));
}

} // namespace tessarin
