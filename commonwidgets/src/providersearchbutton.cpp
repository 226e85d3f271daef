/*
 * Hands session, name and parent to PushButton, which supplies the caption, the countdown and
 * clicked().
 */
#include "providersearchbutton.h"

PELMARK_BEGIN_NAMESPACE

ProviderSearchButton::ProviderSearchButton(SessionManager* session, const QString& name, QWidget* parent)
    : PushButton(session, name, parent)
{ }

ProviderSearchButton::~ProviderSearchButton() = default;

void ProviderSearchButton::processClick()
{ }

PELMARK_END_NAMESPACE
