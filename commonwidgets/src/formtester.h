#pragma once

// Sample content for previews: fills the tables, lists, browsers and provider images of a
// designed screen with fixed rows, captions and pictures, so that the operator sees the
// screen as it looks in a kiosk run. The plug-in's build fills nothing
// (formtester_designer.cpp, formtester_plugin.cpp).

#include "pelmarknamespace.h"

#include <QObject>

PELMARK_BEGIN_NAMESPACE

class SessionManager;
class WidgetsController;

class FormTester : public QObject
{
    Q_OBJECT
public:
    explicit FormTester(QObject* parent = nullptr);

    // Fills the placed widgets of the form by object name and class; the first rule that
    // matches a widget decides, and a widget of another class than the rule names is left
    // as it is. The session is not consulted.
    static void fillTestData(SessionManager* session, WidgetsController* controller);

    // The picture that stands for a provider's logo in the previews.
    static QString sampleProviderImage();
};

PELMARK_END_NAMESPACE
