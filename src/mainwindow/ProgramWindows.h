#pragma once
// The program's windows, made and joined as the program runs them: the main window, the
// settings dialog (made before the main window is first shown, because the subscription load
// fills its category list) and the message window of a clicked headline.

#include "mainwindow/MainWindow.h"
#include "message/MessageForm.h"
#include "settings/dialog/SettingsDialog.h"

class QCoreApplication;

class TProgramWindows {
public:
    explicit TProgramWindows(TMainWindowServices services);
    ~TProgramWindows();
    TProgramWindows(const TProgramWindows &) = delete;
    TProgramWindows &operator=(const TProgramWindows &) = delete;

    TfrmMain &frmMain() { return m_frmMain; }
    TfrmSettings &frmSettings() { return m_frmSettings; }
    TfrmMessage &frmMessage() { return m_frmMessage; }

private:
    TfrmMain m_frmMain;
    TfrmSettings m_frmSettings;
    TfrmMessage m_frmMessage;
};

// Loads Qt's own German texts (the buttons and labels of the font, colour and file dialogs)
// when they are installed; without them those dialogs stay English.
void InstallQtTranslations(QCoreApplication &app);
