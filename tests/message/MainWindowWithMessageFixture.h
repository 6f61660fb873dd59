#pragma once
// The main window with its message window, on the platform's doubles.

#include "../mainwindow/MainWindowFixture.h"

#include "message/MessageForm.h"

#include <memory>

class MainWindowWithMessage : public MainWindowTest {
protected:
    void TearDown() override
    {
        frmMain.reset();
        frmMessage.reset();
        MainWindowTest::TearDown();
    }

    // The main window with its message window, the first refresh over.
    TfrmMain &ShowWithServices(const TMainWindowServices &services)
    {
        frmMain = std::make_unique<TfrmMain>(services);
        frmMessage = std::make_unique<TfrmMessage>();
        frmMain->SetMessageWindow(frmMessage.get());
        frmMain->Refresh().setCacheFolder(cacheFolder.path() + QLatin1Char('/'));
        frmMain->show();
        WaitForRefresh();
        return *frmMain;
    }

    std::unique_ptr<TfrmMessage> frmMessage;
};
