#pragma once
// The program's windows, made and joined as the program runs them: the main window, the message
// window of a clicked headline and the settings dialog. The last two are made when they are first
// needed, so that a ticker that is only watched does not hold their pages.

#include "mainwindow/MainWindow.h"
#include "message/MessageForm.h"
#include "settingsdialog/SettingsDialog.h"

#include <memory>

class TProgramWindows {
public:
    explicit TProgramWindows(TMainWindowServices services);
    ~TProgramWindows();
    TProgramWindows(const TProgramWindows &) = delete;
    TProgramWindows &operator=(const TProgramWindows &) = delete;

    TfrmMain &frmMain() { return m_frmMain; }
    TfrmSettings &frmSettings();  // made at its first use
    TfrmMessage &frmMessage();    // made at its first use

private:
    TfrmMain m_frmMain;
    std::unique_ptr<TfrmSettings> m_frmSettings;
    std::unique_ptr<TfrmMessage> m_frmMessage;
};
