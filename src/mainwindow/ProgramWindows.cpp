#include "mainwindow/ProgramWindows.h"

#include "settings/ProgramSettings.h"
#include "settings/dialog/FeedPages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

TProgramWindows::TProgramWindows(TMainWindowServices services)
    : m_frmMain(std::move(services))
{
    m_frmMain.SetSettingsDialog(&m_frmSettings);
    SetSubscriptionsLoadedHandler([this] { m_frmSettings.FeedPages()->SubscriptionsLoaded(); });
    m_frmMain.SetMessageWindow(&m_frmMessage);
}

TProgramWindows::~TProgramWindows()
{
    SetSubscriptionsLoadedHandler({});
}

void InstallQtTranslations(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
