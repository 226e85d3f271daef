/*
 * Hands session, name and parent to the push button and adds no behaviour.
 */
#include "informationtabbutton.h"

PELMARK_BEGIN_NAMESPACE

InformationTabButton::InformationTabButton(SessionManager* session, const QString& name, QWidget* parent)
    : PushButton(session, name, parent)
{ }

InformationTabButton::~InformationTabButton() = default;

PELMARK_END_NAMESPACE
