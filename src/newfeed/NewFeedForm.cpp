#include "newfeed/NewFeedForm.h"

TNewFeedForm::TNewFeedForm(QString categoryFilter, QWidget *parent)
    : QDialog(parent)
    , m_categoryFilter(std::move(categoryFilter))
{
}

TNewFeedForm::~TNewFeedForm() = default;
