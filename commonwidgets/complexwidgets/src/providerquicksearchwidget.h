#pragma once

// Finds a payment recipient by a phone number typed on an on-screen keypad. The widget
// shows the project's quick search screen "providerQuickSearch/providerQuickSearch_<index>.pmf"
// and works with the parts it finds there by name: the keypad, the number field, a header,
// the result table, a "not found" label and the next, previous and close buttons. A
// complete number starts the provider search, slides the input away and the results in;
// choosing a result emits providerSelected(). Thirty seconds without a key close the
// results or clear the input.

#include "clock.h"
#include "iprovidersearchmodel.h"
#include "nativewidgetcontroller.h"
#include "pelmarknamespace.h"
#include "provider.h"
#include "providerformprofileitem.h"

#include <QMap>
#include <QModelIndex>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QKeyEvent;
class QPropertyAnimation;
class QVBoxLayout;

PELMARK_BEGIN_NAMESPACE

class KeyboardDigital;
class LineEdit;
class ProvidersTableWidget;
class PushButton;
class SessionManager;
class TextLabel;

class ProviderQuickSearchWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ProviderQuickSearchWidget(SessionManager* session, QWidget* parent = nullptr);
    ~ProviderQuickSearchWidget() override;

    QVBoxLayout* mainLayout() const { return m_mainLayout; }

    // Form key "widgetIndex" (0 until set); setting it replaces the inner form.
    int widgetIndex() const { return m_widgetIndex; }
    void setWidgetIndex(int index);
    // Deletes the inner form at once, makes a new one and loads the screen into it.
    void reloadSearchForm();
    void setDynamicUi();

    NativeWidgetController* view() const { return m_view.data(); }
    bool isResultShown() const { return m_resultShown; }
    QString phoneNumber() const { return m_phoneNumber; }
    IProviderSearchModel* searchModel() const { return m_model.data(); }
    const SeamTimer& inputTimer() const { return m_inputTimer; }
    // The slide of the part now running or last run, or null.
    QPropertyAnimation* slideOf(QWidget* part) const;

signals:
    void providerSelected(Provider provider, ProviderFormProfileItem formItem);

private slots:
    void processKeyEvent(QKeyEvent* event);
    void lineEditTextEdited(const QString& text);
    void showResult();
    void hideResult();
    void searchProvider(QString like);
    void resetControlButtons();
    void processResult();
    void reloadProvidersTable();
    void clearInput();
    void btnNextClicked();
    void btnPrevClicked();
    void onActivate(QModelIndex idx);

private:
    void resetParts();
    // Moves the part between its place on the form and that place shifted by the widget's
    // height (direction +1 down, -1 up): away from its place, or back into it.
    void slide(QWidget* part, int direction, bool away);
    QRect homeGeometry(QWidget* part) const;

    QVBoxLayout* m_mainLayout = nullptr;
    SessionManager* m_session;  // not owned
    int m_widgetIndex = 0;
    QPointer<NativeWidgetController> m_view;
    QPointer<LineEdit> m_lineEdit;
    QPointer<KeyboardDigital> m_keyboard;
    QPointer<PushButton> m_nextButton;
    QPointer<PushButton> m_prevButton;
    QPointer<PushButton> m_closeButton;
    QPointer<ProvidersTableWidget> m_resultTable;
    QPointer<TextLabel> m_headerLabel;
    QPointer<TextLabel> m_notFoundLabel;
    bool m_resultShown = false;
    SeamTimer m_inputTimer;
    QPointer<IProviderSearchModel> m_model;
    QString m_phoneNumber;
    QMap<QWidget*, QPointer<QPropertyAnimation>> m_slides;
};

PELMARK_END_NAMESPACE
