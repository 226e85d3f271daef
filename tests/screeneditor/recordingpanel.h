#pragma once

// A property panel for tests of the screen editor: it records what it was made with, and
// every panel made lives in one list, so that a test sees how many the editor made, which
// were docked and which were deleted.

#include "propertyeditorinterface.h"
#include "widgeteditor.h"
#include "widgetplacement.h"

#include <QList>
#include <QPointer>

class RecordingPanel : public PropertyEditorInterface
{
public:
    RecordingPanel(const QList<QWidget*>& widgets, const WidgetPlacement& place, qint64 provider,
                   WidgetsController* form)
        : selection(widgets)
        , placement(place)
        , providerId(provider)
        , controller(form)
    {
        made().append(this);
    }

    // Installs the factory that makes recording panels, forgetting earlier panels.
    static void install()
    {
        made().clear();
        WidgetEditor::setPropertyEditorFactory([](SessionManager*, const QList<QWidget*>& selection,
                                                  const WidgetPlacement& placement, qint64 providerId,
                                                  WidgetsController* controller) -> PropertyEditorInterface* {
            return new RecordingPanel(selection, placement, providerId, controller);
        });
    }
    static void uninstall() { WidgetEditor::setPropertyEditorFactory(WidgetEditor::PropertyEditorFactory()); }

    // Every panel made since install(); deleted ones read as null.
    static QList<QPointer<RecordingPanel>>& made()
    {
        static QList<QPointer<RecordingPanel>> panels;
        return panels;
    }

    void emitNeedTest() { emit needTest(); }
    void emitEditFormInfo(const QString& key, int value) { emit editFormInfo(key, value); }
    void emitEditStarted() { emit editStarted(); }
    void emitStyleEdited(const QString& name) { emit styleEdited(name); }

    QList<QWidget*> selection;
    WidgetPlacement placement;
    qint64 providerId;
    WidgetsController* controller;
};
