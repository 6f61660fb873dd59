/*
 * Owns the main window and makes the settings dialog and the message window on first use: the main
 * window gets makers that call back here, and each new window is handed to the main window once
 * and brought up to date.
 */
#include "mainwindow/ProgramWindows.h"

#include "mainwindow/ApplySettings.h"
#include "settings/ProgramSettings.h"
#include "settingsdialog/FeedPages.h"

TProgramWindows::TProgramWindows(TMainWindowServices services)
    : m_frmMain(std::move(services))
{
    m_frmMain.SetSettingsDialogMaker([this] { return &frmSettings(); });
    // Before the dialog exists there is nobody to tell; frmSettings tells a new dialog itself.
    SetSubscriptionsLoadedHandler([this] {
        if (m_frmSettings)
            m_frmSettings->FeedPages()->SubscriptionsLoaded();
    });
    m_frmMain.SetMessageWindowMaker([this] { return &frmMessage(); });
}

TfrmSettings &TProgramWindows::frmSettings()
{
    if (!m_frmSettings) {
        m_frmSettings = std::make_unique<TfrmSettings>();
        m_frmMain.SetSettingsDialog(m_frmSettings.get());
        // The subscriptions may have loaded before the dialog was made, so it is told at once.
        m_frmSettings->FeedPages()->SubscriptionsLoaded();
    }
    return *m_frmSettings;
}

TfrmMessage &TProgramWindows::frmMessage()
{
    if (!m_frmMessage) {
        m_frmMessage = std::make_unique<TfrmMessage>();
        m_frmMain.SetMessageWindow(m_frmMessage.get());
        ApplySettingsToMessageWindow(*m_frmMessage);
    }
    return *m_frmMessage;
}

TProgramWindows::~TProgramWindows()
{
    // The handler captures this; it is cleared so that it is not called once these windows are
    // gone.
    SetSubscriptionsLoadedHandler({});
}
