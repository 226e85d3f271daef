#pragma once

// Customer registration: up to twenty values asked one per screen (the phone and the full
// name, then, when the customer agrees, an identity document and an address), one "reg"
// request to the payment service with what was accepted, and the service's verdict on the
// message screen.
//
// The controller owns no widgets: it shows the plug-in's three input screens and the
// message screen in the viewer (borrowed) and binds one input screen controller per kind
// and one message controller at a time, all of them its Qt children. A run starts with
// start() and ends with cancelRegistration() (Back on the first field, or an error screen
// closed) or registrationComplete() (the success screen closed). When a run ends, the
// customer's values are forgotten and the free-text entry is emptied, so nothing of one
// customer is shown or sent in a later run.
//
// RegistrationAnswers judges every incoming message; the controller shows the verdict.
// Answers are matched by uid alone, and only while the request is pending (it stops pending
// when its verdict, error or time-out screen shows) or, for a late verdict, while its
// time-out message is still on screen. Everything else that arrives during a run, and a
// later answer to the run's request, is logged (reason and uid, never a customer's value)
// and dropped; between runs the answers of the other flows pass without a word.
//
// User texts are translated in the context "RegistartionController".

#include "pelmarknamespace.h"
#include "pendingrequest.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

PELMARK_BEGIN_NAMESPACE

class InputDateChooseParameterController;
class InputListParameterController;
class InputParameterController;
class InputParameterControllerBase;
class MessageScreen;
class MessageWidgetController;
class ZelmiraFormViewer;

// One field of the registration form.
struct RegistrationParameter
{
    enum Kind { FreeText = 1, List = 2, Date = 3 };
    enum Group { Person = 1, Document = 2, Address = 3 };

    RegistrationParameter() = default;
    RegistrationParameter(const QString& name, const QString& title, bool required, int kind, int group,
                          const QString& mask = QString(), const QString& regExp = QString(),
                          const QStringList& listNames = QStringList(),
                          const QList<QVariant>& listValues = QList<QVariant>());

    bool hasValue() const { return !value.isNull(); }

    QString name;  // also the key of its value in the request
    QString title;  // the input screen's caption, translated
    int kind = -1;
    int group = Person;
    QVariant value;  // null until a value is accepted
    bool required = true;
    QString mask;  // free text only; empty for none
    QString regExp;  // free text only; empty for none
    QStringList listNames;  // the list screen's choices
    QList<QVariant> listValues;  // the value of each choice
};

class RegistartionController : public QObject
{
    Q_OBJECT
public:
    // pluginFormsDir: the project's folder of the plug-in's form copies; empty for none.
    // projectDir: the project's folder, where its message form is looked for; empty for none.
    RegistartionController(ZelmiraFormViewer* viewer, const QString& projectDir,
                           const QString& pluginFormsDir, QObject* parent = nullptr);
    // Forgets the values and empties the free-text entry.
    ~RegistartionController() override;

    // Begins a run on the first field with no value of an earlier run.
    void start();
    // Ends everything for good: count-downs stopped, nothing pending, no screen shown or
    // request sent any more. The plug-in object calls it before it deletes the controller.
    void retire();

    // Takes the shown input screen's value into the current field; false, with the screen's
    // error display, when it is refused.
    bool acceptCurrentValue();
    // A copy of the form's field of the name, or a default field.
    RegistrationParameter parameterByName(const QString& name) const;
    // The address fields joined by ", ": country, region, city and house always (empty when
    // not given), district, street, building and apartment when given; empty when no
    // address field has a value.
    QString addressText() const;

    // The form, in its order.
    QList<RegistrationParameter> form() const { return m_form; }
    bool isPending() const { return m_request.isPending(); }

signals:
    void cancelRegistration();
    void registrationComplete();

private slots:
    void nextParameter();
    void prevParameter();
    void checkParameterView();
    void loadParameterView();
    QPointer<MessageWidgetController> loadMessageView();
    void processRegistration();
    void registrationTimeout();
    void registrationTimeoutByMessageFinish(int code);
    void registrationError(QString txt);
    void newStompMessage(QVariantMap message);

private:
    static QList<RegistrationParameter> buildForm();
    // The request's parameters: the accepted person and document values, and the address.
    QVariantMap requestParams() const;
    // A verdict, an error or the time-out is on screen: the request has left and the
    // customer's values go.
    void endRun();
    // The error message with the Ok caption "Continue".
    QPointer<MessageWidgetController> showErrorScreen(const QString& txt);
    // The error message ends the run: its button or its count-down emits
    // cancelRegistration().
    void endRunWith(const QPointer<MessageWidgetController>& error);
    // The success screen with the text; its button or its count-down emits
    // registrationComplete().
    void showRegistered(const QString& txt);
    // Logs why a message is not taken: its uid, never a customer's value.
    void dropMessage(const QVariantMap& message) const;
    void dropAnswer(const QVariantMap& answer) const;
    void clearValues();
    void clearFreeTextEntry();
    bool inForm() const { return m_index >= 0 && m_index < m_form.size(); }

    QPointer<InputParameterController> m_textController;
    QPointer<InputListParameterController> m_listController;
    QPointer<InputDateChooseParameterController> m_dateController;
    QPointer<InputParameterControllerBase> m_currentController;
    MessageScreen* m_messages = nullptr;  // a child; runs the message controllers
    QPointer<ZelmiraFormViewer> m_viewer;  // not owned
    QString m_pluginFormsDir;
    QList<RegistrationParameter> m_form;
    int m_index = 0;
    int m_lastGroup = 0;
    bool m_documentQuestion = true;
    // From start() until the run ends: whatever arrives meanwhile is the registration's.
    bool m_inRun = false;
    PendingRequest m_request;
};

PELMARK_END_NAMESPACE
