#pragma once

// One payment of the pay pack table, shown through the project's pay pack item screen
// ("payPackItemView.pmf"): the item binds the widgets of that form by their object names,
// fills them from the payment and turns presses on its buttons into signals that carry the
// payment's index in the pay pack. Any part may be missing from the form; a missing part
// is skipped.

#include "currency.h"
#include "nativewidgetcontroller.h"
#include "payment.h"
#include "pelmarknamespace.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>

class QVBoxLayout;

PELMARK_BEGIN_NAMESPACE

class GroupBox;
class PushButton;
class SessionManager;
class SummLine;
class TextLabel;
class ToolButton;

class PayPackItemWidget : public QWidget
{
    Q_OBJECT
public:
    // Reads the pay pack item screen of the session's project and binds its parts.
    explicit PayPackItemWidget(SessionManager* session, QWidget* parent = nullptr);
    // The same from the screen already read (readItemView), so that a table of many items
    // reads the file once.
    PayPackItemWidget(SessionManager* session, const QVariantMap& itemView, QWidget* parent = nullptr);
    ~PayPackItemWidget() override;

    // The pay pack item screen of the session's project as a form map; false when there is
    // no session, project or file, or the file does not read.
    static bool readItemView(SessionManager* session, QVariantMap* itemView);

    void loadItemView();
    void loadItemView(const QVariantMap& itemView);
    NativeWidgetController* controller() const { return m_controller.data(); }

    void setPayment(const Payment& payment, const QString& imagePath, int index, const Currency& currency);
    Payment payment() const { return m_payment; }
    QString imagePath() const { return m_imagePath; }
    void setImagePath(const QString& path);
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

    void setSelected(bool selected);
    void setEditVisible(bool visible);
    void setUseCacheVisible(bool visible);
    // With true turns the input sum line into the red "No money" line; false changes nothing.
    void setNoMoney(bool noMoney);

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void pbEditMoneyClicked();
    void pbUseCacheClicked();
    void pbRemovePayClicked();

signals:
    void clicked();
    void removePay(int index);
    void editPaySumm(int index);
    void useCache(int index);

private:
    void buildForm();
    void bindParts();

    QVBoxLayout* m_outerLayout = nullptr;
    QVBoxLayout* m_mainLayout = nullptr;
    SessionManager* m_session;  // not owned
    QPointer<NativeWidgetController> m_controller;
    int m_index = 0;
    QString m_imagePath;
    QPointer<ToolButton> m_imageButton;
    QPointer<PushButton> m_editButton;
    QPointer<PushButton> m_useCacheButton;
    QPointer<PushButton> m_deleteButton;
    QPointer<SummLine> m_numberLine;
    QPointer<SummLine> m_paySummLine;
    QPointer<SummLine> m_inputSummLine;
    QPointer<SummLine> m_commissionLine;
    QPointer<TextLabel> m_providerNameLabel;
    QPointer<TextLabel> m_summLabel;
    QPointer<TextLabel> m_summWithoutCommissionLabel;
    QPointer<TextLabel> m_commissionLabel;
    QPointer<TextLabel> m_accountLabel;
    QPointer<GroupBox> m_itemBox;
    QPointer<GroupBox> m_selectBox;
    Payment m_payment;
};

PELMARK_END_NAMESPACE
