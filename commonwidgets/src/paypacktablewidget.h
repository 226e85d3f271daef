#pragma once

// The paged list of the pay pack's payments: a one-column table in a group box with an up
// and a down label beside it, one PayPackItemWidget per row. A press on a label moves the
// list by one row. Each fill reads the pay pack item screen once and marks every payment
// that the money no longer covers, counting every payment of the pay pack up to it.

#include "currency.h"
#include "fixnumber.h"
#include "payment.h"
#include "pelmarknamespace.h"
#include "provider.h"
#include "scrollpanel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QTableWidget;

PELMARK_BEGIN_NAMESPACE

class PayPackItemWidget;
class SessionManager;

class PayPackTableWidget : public QWidget
{
    Q_OBJECT
public:
    PayPackTableWidget(SessionManager* session, const QString& name, QWidget* parent = nullptr);
    ~PayPackTableWidget() override;

    QTableWidget* tableWidget() const { return m_table; }
    const ScrollPanel& panel() const { return m_panel; }

    // Payments shown at once (form key "rowOnPage", at most BasePagedList::MaxRowOnPage;
    // 0 or less: none); the row height follows at once, the rows with the next fill.
    int rowOnPage() const { return m_rowOnPage; }
    void setRowOnPage(int rows);
    int buttonsPercentSize() const { return m_buttonsPercentSize; }
    void setButtonsPercentSize(int percent);

    // Stores the payments with their providers (same order) and the currency and shows
    // them from the first one.
    void setPayments(const QList<Payment>& payments, const QList<Provider>& providers,
                     const Currency& currency);
    // The provider images (same order), the money put in and the money of the cache; the
    // next fill uses them.
    void setPayPackInfo(const QStringList& providerImages, const FixNumber& inputSumm,
                        const FixNumber& cacheSumm);
    QList<Payment> payments() const { return m_payments; }
    // Whether the last fill showed a payment that the money does not cover.
    bool isNoMoney() const { return m_noMoney; }
    // The selected item's row on the page; -1 for none.
    int selectedIndex() const { return m_selectedIndex; }
    int topIndex() const { return m_topIndex; }
    QList<PayPackItemWidget*> items() const { return m_items; }

    bool selectNext();
    bool selectPrevious();

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void itemClicked();

signals:
    void removePay(int index);
    void editPaySumm(int index);
    void useCache(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillTable();
    void select(int index);

    SessionManager* m_session;  // not owned
    int m_rowOnPage = 3;
    QString m_name;
    QList<Payment> m_payments;
    QList<Provider> m_providers;
    int m_buttonsPercentSize = 15;
    int m_topIndex = 0;
    Currency m_currency;
    bool m_noMoney = false;
    QStringList m_providerImages;
    FixNumber m_inputSumm;
    FixNumber m_cacheSumm;
    QList<PayPackItemWidget*> m_items;
    int m_selectedIndex = -1;
    QTableWidget* m_table = nullptr;
    ScrollPanel m_panel;
};

PELMARK_END_NAMESPACE
