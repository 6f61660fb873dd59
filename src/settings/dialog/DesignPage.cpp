#include "settings/dialog/DesignPage.h"

#include "settings/Settings.h"

// Constructs the design page as an empty widget; its show and transfer methods have empty bodies
// and change nothing.
TDesignPage::TDesignPage(QWidget *parent)
    : QWidget(parent)
{
}

TDesignPage::~TDesignPage() = default;

void TDesignPage::PrepareForShow() {}
void TDesignPage::ColorsAndFontsToDialog(const TSettings &) {}
void TDesignPage::StyleToDialog(const TSettings &) {}
void TDesignPage::ColorsAndFontsToSettings(TSettings &) const {}
void TDesignPage::StyleToSettings(TSettings &) const {}
