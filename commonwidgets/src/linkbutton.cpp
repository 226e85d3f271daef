/*
 * Construction is wholly that of PushButton; the class adds an id.
 */
#include "linkbutton.h"

PELMARK_BEGIN_NAMESPACE

LinkButton::LinkButton(SessionManager* session, const QString& name, QWidget* parent)
    : PushButton(session, name, parent)
{ }

LinkButton::~LinkButton() = default;

PELMARK_END_NAMESPACE
