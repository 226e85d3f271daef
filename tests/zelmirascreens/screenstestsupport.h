#pragma once

// What the tests of the plug-in's screens share: the plug-in's forms read from the source
// tree and edited per test, the widgets of a screen found by object name, and real mouse
// clicks and typed keys on them.

#include "clock.h"
#include "lineedit.h"
#include "pushbutton.h"
#include "testfiles.h"
#include "textlabel.h"
#include "widgetscontroller.h"
#include "zelmirafixture.h"
#include "zelmiraformviewer.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QtTest>

namespace ScreensTest {

PELMARK_USE_NAMESPACE

// The viewer shown on screen, with the driven clock and an owner for the screen
// controllers under test (destroyed before the viewer).
struct ShownViewer : ZelmiraViewerFixture
{
    ShownViewer()
    {
        viewer->resize(800, 600);
        viewer->show();
        exposed = QTest::qWaitForWindowExposed(viewer.get());
    }
    Clock::DrivenScope clock;
    QObject owner;
    bool exposed = false;
};

inline QString sourceForm(const QString& fileName)
{
    return QStringLiteral(ZELMIRA_FORMS_DIR "/") + fileName;
}

// The built-in form without the widgets named.
inline QByteArray formWithout(const QString& fileName, const QSet<QString>& dropped)
{
    QJsonObject form = QJsonDocument::fromJson(TestFiles::readFile(sourceForm(fileName))).object();
    QJsonArray widgets;
    for (const QJsonValue& value : form.value(QStringLiteral("widgets")).toArray()) {
        if (!dropped.contains(value.toObject()
                                  .value(QStringLiteral("wgt"))
                                  .toObject()
                                  .value(QStringLiteral("objectName"))
                                  .toString()))
            widgets.append(value);
    }
    form.insert(QStringLiteral("widgets"), widgets);
    return QJsonDocument(form).toJson();
}

// The built-in form with the named widget turned into another class.
inline QByteArray formRetyped(const QString& fileName, const QString& objectName, const QString& className)
{
    QJsonObject form = QJsonDocument::fromJson(TestFiles::readFile(sourceForm(fileName))).object();
    QJsonArray widgets;
    for (const QJsonValue& value : form.value(QStringLiteral("widgets")).toArray()) {
        QJsonObject entry = value.toObject();
        QJsonObject wgt = entry.value(QStringLiteral("wgt")).toObject();
        if (wgt.value(QStringLiteral("objectName")).toString() == objectName) {
            wgt.insert(QStringLiteral("className"), className);
            entry.insert(QStringLiteral("wgt"), wgt);
        }
        widgets.append(entry);
    }
    form.insert(QStringLiteral("widgets"), widgets);
    return QJsonDocument(form).toJson();
}

template <typename T>
T* widget(const ZelmiraFormViewer& viewer, const QString& view, const QString& name)
{
    WidgetsController* screen = viewer.widgetsController(view);
    return screen ? qobject_cast<T*>(screen->getWidgetByName(name)) : nullptr;
}

// The text that a kiosk label shows.
inline QString labelText(TextLabel* label)
{
    return label ? label->label()->text() : QStringLiteral("<no label>");
}

// A real click on a kiosk button that the customer can see.
inline bool click(PushButton* button)
{
    if (!button || !button->isVisible())
        return false;
    QTest::mouseClick(button->pushButton(), Qt::LeftButton);
    return true;
}

inline bool click(const ZelmiraFormViewer& viewer, const QString& view, const QString& name)
{
    return click(widget<PushButton>(viewer, view, name));
}

// Keys typed into a kiosk line edit, as a keyboard would.
inline void type(LineEdit* edit, const QString& keys)
{
    QVERIFY(edit);
    QTest::keyClicks(edit->lineEdit(), keys);
}

inline void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace ScreensTest
