#pragma once

// The base of the plug-in's single-value input screens (free text, list, date). A
// controller binds itself by object name to the widgets of a form that its owner loaded,
// shows what the owner gives it, reports the customer's Next and Back, and answers the
// owner's questions: is the value valid, what is it, show that it is wrong. It never
// refuses a Next by itself and owns no widgets: the form does. A widget that the form
// lacks, or that has another class, is absent and every step that needs it is skipped.

#include "pelmarknamespace.h"
#include "pushbutton.h"
#include "textlabel.h"
#include "widgetscontroller.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

PELMARK_BEGIN_NAMESPACE

class InputParameterControllerBase : public QObject
{
    Q_OBJECT
public:
    explicit InputParameterControllerBase(QObject* parent = nullptr);
    ~InputParameterControllerBase() override;

    // Binds to the widgets of a loaded form, in place of any bound before; null binds
    // nothing.
    virtual void setUi(WidgetsController* ui) = 0;
    virtual QVariant value() const = 0;
    // Shows that the entered value is wrong; the base shows nothing.
    virtual void showError();
    // Whether the entered value may be taken; the base takes every value.
    virtual bool isValid() const;

    WidgetsController* ui() const { return m_ui.data(); }
    PushButton* nextButton() const { return m_nextButton.data(); }
    PushButton* backButton() const { return m_backButton.data(); }
    TextLabel* titleLabel() const { return m_titleLabel.data(); }

    // The style of a label that shows an input error.
    static QString errorLabelStyle();
    // The style of a line edit that holds a wrong value.
    static QString errorLineEditStyle();

signals:
    void next();
    void back();

public slots:
    // The customer's Next and Back: emit next() and back().
    virtual void pbNextClick();
    virtual void pbBackClick();

protected:
    // The form's widget of that name and class, or null.
    template <typename T>
    T* findWidget(const QString& name) const
    {
        return m_ui ? qobject_cast<T*>(m_ui->getWidgetByName(name)) : nullptr;
    }
    // Keeps the form (null unbinds everything) and forgets the widgets bound before.
    void bindForm(WidgetsController* ui);
    // The Next and Back buttons of that name, connected to pbNextClick() and pbBackClick();
    // an empty name binds no button.
    void bindButtons(const QString& nextName, const QString& backName);
    void bindTitleLabel(const QString& name);
    // The title label's text, shown as plain text (service texts are not markup), and its
    // style; nothing without a label.
    void setTitleText(const QString& text);
    void setTitleStyle(const QString& style);

private:
    QPointer<WidgetsController> m_ui;
    QPointer<PushButton> m_nextButton;
    QPointer<PushButton> m_backButton;
    QPointer<TextLabel> m_titleLabel;
};

PELMARK_END_NAMESPACE
