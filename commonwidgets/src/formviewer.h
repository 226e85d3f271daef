#pragma once

// The window that shows designed screens as the kiosk would: one form scene per screen
// name, one screen at a time in a graphics view that fills the window, and the project's
// popups form laid over every screen as the viewer's own child widgets. The preview of the
// edited form is the screen "preview", filled with sample data.

#include "nativewidgetcontroller.h"
#include "pelmarknamespace.h"

#include <QMap>
#include <QPointer>
#include <QString>

class QGraphicsScene;
class QGraphicsView;
class QVBoxLayout;

PELMARK_BEGIN_NAMESPACE

class WidgetsController;

class FormViewer : public NativeWidgetController
{
    Q_OBJECT
public:
    // embedded: hiding the viewer emits nothing (the plug-in's viewer).
    FormViewer(SessionManager* session, bool embedded, QWidget* parent = nullptr);
    ~FormViewer() override;

    using NativeWidgetController::loadFromFile;
    using NativeWidgetController::loadFromMap;

    // -1 lets the width range from 10 to 4000 pixels; any other value fixes it.
    void setScreenWidth(int width);
    void setScreenHeight(int height);
    int screenWidth() const { return m_screenWidth; }
    int screenHeight() const { return m_screenHeight; }

    // Builds the screen from a form file, replaces (and deletes) a screen of the same
    // name and shows it; a file that does not load leaves the screen empty.
    void loadFromFile(const QString& fileName, const QString& screenName);
    // The same from a form map.
    void loadFromMap(const QVariantMap& form, const QString& screenName);
    // The screen stored under the name, or null.
    WidgetsController* widgetsController(const QString& screenName) const;
    // Loads the popups layer when that has not happened yet, then shows the screen; an
    // unknown name changes nothing.
    void showScreen(const QString& screenName);
    // 1: the black scene; any other mode: the blue scene with its message.
    void showPowerOffScene(int mode);

    QGraphicsView* graphicsView() const;
    bool isEmbedded() const { return m_embedded; }
    bool popupsLoaded() const { return m_popupsLoaded; }

signals:
    void manualClosed();
    void formViewerActive(bool active);

protected:
    // Escape emits manualClosed() and closes the viewer; every key stays here. The
    // plug-in's viewer, shown inside its host's window, leaves keys to its parent
    // (formviewer_designer.cpp, formviewer_plugin.cpp).
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Ui
    {
        QVBoxLayout* verticalLayout = nullptr;
        QGraphicsView* graphicsView = nullptr;
    };

    void loadPopups();
    WidgetsController* newScreen();
    void storeScreen(WidgetsController* controller, const QString& screenName);
    // The screen "preview" (exactly) gets sample data.
    void fillPreview(WidgetsController* controller, const QString& screenName);

    Ui* ui = nullptr;
    QMap<QString, QPointer<WidgetsController>> m_screens;
    bool m_embedded = false;
    int m_screenWidth = -1;
    int m_screenHeight = -1;
    bool m_popupsLoaded = false;
    QPointer<QGraphicsScene> m_blackScene;
    QPointer<QGraphicsScene> m_blueScene;
};

PELMARK_END_NAMESPACE
