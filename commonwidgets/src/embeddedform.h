#pragma once

// Helpers of the widgets that show a numbered form of the open project inside themselves
// (custom keyboards, popups, the quick search): the path of the form and the inner form
// holder that a new number replaces.

#include "pelmarknamespace.h"

#include <QPointer>
#include <QString>

class QVBoxLayout;
class QWidget;

PELMARK_BEGIN_NAMESPACE

class NativeWidgetController;
class SessionManager;

// The project folder, the folder, and the file name pattern filled with the number, with "/"
// separators; empty without a session or a current project.
QString embeddedFormPath(SessionManager* session, const QString& folder, const QString& fileNamePattern,
                         int number);

// Deletes the old inner form at once (its widgets go with it) and puts a new, empty one
// into the layout of the owner.
NativeWidgetController* replaceEmbeddedForm(QPointer<NativeWidgetController>& form, SessionManager* session,
                                            QWidget* owner, QVBoxLayout* layout);

PELMARK_END_NAMESPACE
