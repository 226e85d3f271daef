/*
 * Shows a window of payments by rebuilding all item widgets whenever the first shown payment
 * changes. setPayments stores its data, goes back to the first payment and refills, while
 * setPayPackInfo only stores, so it has to come first if its sums and images are to count in that
 * fill. Each fill carries a running balance from the money put in through the payments and passes
 * the items' signals on as the table's own. Label presses reach the event filter, which moves the
 * top index and fills again. The selection is a row on the page and returns to the first row with
 * every fill.
 */
#include "paypacktablewidget.h"

#include "kioskwidgetutils.h"
#include "paypackitemwidget.h"
#include "sessionmanager.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

PayPackTableWidget::PayPackTableWidget(SessionManager* session, const QString& name, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_name(name)
{
    initKioskForm(this, "PayPackTableWidget", 670, 549);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    m_table = makeListTable(this, "payPackTableWidget");
    m_panel = buildScrollPanel(this, outer, 3, m_table, "lbPayPackTableUp", "lbPayPackTableDown",
                               "PayPackTableWidget", false);
    // From here the parts carry names built from the table's own name: "a" gives "aLbDown",
    // "aLbUp", "aList" and "aBox", so tables with different names keep their parts apart.
    m_panel.down->setObjectName(name + QStringLiteral("LbDown"));
    m_panel.up->setObjectName(name + QStringLiteral("LbUp"));
    m_table->setObjectName(name + QStringLiteral("List"));
    m_panel.box->setObjectName(name + QStringLiteral("Box"));
    if (m_session && m_session->isFormViewerRun()) {
        m_panel.up->setText(QString());
        m_panel.down->setText(QString());
    }
    m_panel.up->installEventFilter(this);
    m_panel.down->installEventFilter(this);
}

PayPackTableWidget::~PayPackTableWidget() = default;

void PayPackTableWidget::setRowOnPage(int rows)
{
    // A negative count shows no row; no form makes the table create rows without end.
    m_rowOnPage = qMin(rows, BasePagedList::MaxRowOnPage);
    // m_rowOnPage keeps a negative value as it came, so each use clamps it to 0: here, in
    // fillTable and in resizeEvent.
    setListRowHeight(m_table, qMax(0, m_rowOnPage));
}

void PayPackTableWidget::setButtonsPercentSize(int percent)
{
    m_buttonsPercentSize = percent;
    setLabelSide(this, m_buttonsPercentSize, m_panel);
}

void PayPackTableWidget::setPayments(const QList<Payment>& payments, const QList<Provider>& providers,
                                     const Currency& currency)
{
    m_payments = payments;
    m_providers = providers;
    m_currency = currency;
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // A top index kept from a longer list could lie past the end of the new one, and the fill
    // would then create no item.
    m_topIndex = 0;
    fillTable();
}

void PayPackTableWidget::setPayPackInfo(const QStringList& providerImages, const FixNumber& inputSumm,
                                        const FixNumber& cacheSumm)
{
    m_providerImages = providerImages;
    m_inputSumm = inputSumm;
    m_cacheSumm = cacheSumm;
}

void PayPackTableWidget::fillTable()
{
    // The table owns the cell widgets and disposes of them with their rows below, so these plain
    // pointers are dropped first.
    m_items.clear();
    m_selectedIndex = -1;
    const int rows = qMax(0, m_rowOnPage);
    // The money left after every payment before the first shown one.
    FixNumber balance = m_inputSumm;
    // With 100 put in, payments of 60, 30 and 20 and a top index of 1, the balance starts at 40.
    // It is 10 after the second payment and -10 after the third, so only the third is marked.
    for (int i = 0; i < m_topIndex && i < m_payments.size(); ++i)
        balance -= m_payments.at(i).totalSumm();
    // Going through 0 rows removes the old items; with the row count unchanged, they would stay in
    // rows that get no new payment.
    m_table->setRowCount(0);
    m_table->setRowCount(rows);
    m_table->setColumnCount(1);
    m_noMoney = false;

    // The item screen is read once for the whole page.
    QVariantMap itemView;
    PayPackItemWidget::readItemView(m_session, &itemView);
    const bool cacheUsable = m_cacheSumm.value() > 0;
    for (int i = m_topIndex, row = 0; i < m_payments.size() && row < rows; ++i, ++row) {
        // A copy, so the provider name set on it does not reach m_payments.
        Payment payment = m_payments.at(i);
        const Provider provider = i >= 0 && i < m_providers.size() ? m_providers.at(i) : Provider();
        payment.setProviderName(provider.name());
        auto* item = new PayPackItemWidget(m_session, itemView, nullptr);
        connect(item, &PayPackItemWidget::clicked, this, &PayPackTableWidget::itemClicked);
        m_items.append(item);
        if (i == m_topIndex) {
            item->setSelected(true);
            m_selectedIndex = 0;
        } else {
            item->setSelected(false);
        }
        const QString image = i >= 0 && i < m_providerImages.size() ? m_providerImages.at(i) : QString();
        // The item gets the payment's index in the pay pack, not its row: with a top index of 2,
        // row 1 carries 3. The signals' index therefore stays right after paging.
        item->setPayment(payment, image, i, m_currency);
        balance -= payment.totalSumm();
        connect(item, &PayPackItemWidget::useCache, this, &PayPackTableWidget::useCache);
        connect(item, &PayPackItemWidget::removePay, this, &PayPackTableWidget::removePay);
        connect(item, &PayPackItemWidget::editPaySumm, this, &PayPackTableWidget::editPaySumm);
        item->setUseCacheVisible(cacheUsable);
        // This payment is already taken off, so a balance of exactly 0 still covers it.
        if (balance.value() < 0) {
            item->setNoMoney(true);
            m_noMoney = true;
        }
        item->setEditVisible(provider.fixedSumm().value() == 0);
        // The item was created without a parent; the table takes ownership here.
        m_table->setCellWidget(row, 0, item);
    }
    const bool placeholders = !(m_session && m_session->isFormViewerRun());
    updatePagingLabels(m_panel, placeholders, rows, m_payments.size(), m_topIndex);
}

bool PayPackTableWidget::eventFilter(QObject* watched, QEvent* event)
{
    const int step = pagingStep(m_panel, watched, event);
    if (step == 0)
        return QWidget::eventFilter(watched, event);
    if (step > 0) {
        ++m_topIndex;
        fillTable();
    } else if (m_topIndex != 0) {
        --m_topIndex;
        fillTable();
    }
    // A press on a paging label is consumed even when the list is already at its top and nothing
    // moves.
    return true;
}

void PayPackTableWidget::select(int index)
{
    // Both range checks let -1 or a row past the last item through without touching an item.
    if (m_selectedIndex >= 0 && m_selectedIndex < m_items.size())
        m_items.at(m_selectedIndex)->setSelected(false);
    m_selectedIndex = index;
    if (index >= 0 && index < m_items.size())
        m_items.at(index)->setSelected(true);
}

void PayPackTableWidget::itemClicked()
{
    // Called directly instead of by a signal, the slot has no sender; the lookup then gives -1 and
    // the selection stays.
    const int index = m_items.indexOf(qobject_cast<PayPackItemWidget*>(sender()));
    if (index < 0)
        return;
    select(index);
}

bool PayPackTableWidget::selectNext()
{
    // Moves within the page only and never pages. On an empty page -1 < -1 is false, so nothing is
    // selected.
    if (m_selectedIndex < m_items.size() - 1)
        select(m_selectedIndex + 1);
    return true;
}

bool PayPackTableWidget::selectPrevious()
{
    if (m_selectedIndex > 0)
        select(m_selectedIndex - 1);
    return true;
}

void PayPackTableWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    setListRowHeight(m_table, qMax(0, m_rowOnPage));
    setLabelSide(this, m_buttonsPercentSize, m_panel);
}

PELMARK_END_NAMESPACE
