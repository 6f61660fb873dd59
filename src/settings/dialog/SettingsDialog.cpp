/*
 * Builds the dialog with its two page widgets as Qt children and keeps the save and apply services
 * handed in; the transfer and OpenAt bodies are empty.
 */
#include "settings/dialog/SettingsDialog.h"

#include "settings/dialog/DesignPage.h"
#include "settings/dialog/FeedPages.h"

TfrmSettings::TfrmSettings(QWidget *parent)
    : QDialog(parent)
    , m_feedPages(new TFeedPages(this))
    , m_designPage(new TDesignPage(this))
{
}

TfrmSettings::~TfrmSettings() = default;

void TfrmSettings::SetServices(TServices services)
{
    m_services = std::move(services);
}

void TfrmSettings::OpenAt(const QString &) {}
void TfrmSettings::SettingsToDialog(const TSettings &) {}
bool TfrmSettings::DialogToSettings() { return true; }
