/*
 * Shows one payment of a pay pack in a form whose look comes from a project file or from a map
 * passed in. The constructors build an empty NativeWidgetController, load the item view into it
 * and bind the parts found under fixed names. An item view may leave parts out, so each use of a
 * part tests its pointer first. setPayment then stores the payment and its index and writes the
 * texts into whatever parts exist. Button clicks go out as signals carrying that index, and
 * presses on the labels or the item box go out as clicked.
 */
#include "paypackitemwidget.h"

#include "basewidgetscontroller.h"
#include "formproject.h"
#include "groupbox.h"
#include "kioskwidgetutils.h"
#include "nativewidgetcontroller.h"
#include "pushbutton.h"
#include "sessionmanager.h"
#include "summline.h"
#include "textlabel.h"
#include "toolbutton.h"
#include "widgetnames.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

namespace {

// An amount printed as 10.50 with the symbol EUR gives "10.50 EUR"; a field width of 0 means no
// padding.
QString amountText(const FixNumber& amount, const Currency& currency)
{
    return QStringLiteral("%1 %2")
        .arg(amount.toString(), 0, QLatin1Char(' '))
        .arg(currency.symbol(), 0, QLatin1Char(' '));
}

// qobject_cast also gives null when the widget under that name is of another class, so a part of
// the wrong type counts as absent.
template <typename W>
W* part(NativeWidgetController* controller, const char* name)
{
    return qobject_cast<W*>(controller->getWidgetByName(QString::fromLatin1(name)));
}

}  // namespace

PayPackItemWidget::PayPackItemWidget(SessionManager* session, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
{
    // The form comes first: loadItemView returns without loading anything while m_controller is
    // null.
    buildForm();
    loadItemView();
}

PayPackItemWidget::PayPackItemWidget(SessionManager* session, const QVariantMap& itemView, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
{
    buildForm();
    loadItemView(itemView);
}

PayPackItemWidget::~PayPackItemWidget() = default;

void PayPackItemWidget::buildForm()
{
    initKioskForm(this, "PayPackItemWidget", 400, 300);
    m_outerLayout = new QVBoxLayout(this);
    m_outerLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    m_mainLayout = new QVBoxLayout();
    m_mainLayout->setObjectName(QStringLiteral("mainLayout"));
    m_outerLayout->addLayout(m_mainLayout);
    m_controller = new NativeWidgetController(m_session, this);
    m_mainLayout->addWidget(m_controller);
}

// Uses no member of the item. Since the second constructor takes such a map, one read can serve
// several items and spare a file access for each.
bool PayPackItemWidget::readItemView(SessionManager* session, QVariantMap* itemView)
{
    // Cleared up front, so the early returns below leave an empty map, which loadItemView ignores.
    itemView->clear();
    if (!session || !session->currentProject())
        return false;
    const QString path
        = QDir::fromNativeSeparators(session->currentProject()->projectDir() + QDir::separator()
                                     + WidgetNames(true).payPackItemViewFileName());
    if (!QFileInfo::exists(path))
        return false;
    return BaseWidgetsController::readFormFile(path, itemView);
}

void PayPackItemWidget::loadItemView()
{
    QVariantMap itemView;
    // When the read fails, the item stays an empty form with no bound parts, and later setters
    // find nothing to change.
    if (readItemView(m_session, &itemView))
        loadItemView(itemView);
}

void PayPackItemWidget::loadItemView(const QVariantMap& itemView)
{
    if (!m_session || !m_session->currentProject() || !m_controller || itemView.isEmpty())
        return;
    m_controller->loadFromMap(itemView);
    // Binding has to follow the load, because the parts are looked up among the widgets the load
    // created.
    bindParts();
}

void PayPackItemWidget::bindParts()
{
    NativeWidgetController* form = m_controller.data();
    m_imageButton = part<ToolButton>(form, "paypackItemProviderImageButton");
    m_editButton = part<PushButton>(form, "paypackItemEditButton");
    m_useCacheButton = part<PushButton>(form, "paypackItemUseCacheButton");
    m_deleteButton = part<PushButton>(form, "paypackItemDeleteButton");
    m_numberLine = part<SummLine>(form, "paypackItemNumberSummLine");
    m_paySummLine = part<SummLine>(form, "paypackItemPaySummLine");
    m_inputSummLine = part<SummLine>(form, "paypackItemInputSummLine");
    m_commissionLine = part<SummLine>(form, "paypackItemCommissionSummLine");
    m_providerNameLabel = part<TextLabel>(form, "paypackItemProviderNameLabel");
    m_summLabel = part<TextLabel>(form, "paypackItemSummLabel");
    m_summWithoutCommissionLabel = part<TextLabel>(form, "paypackItemSummWithoutComissionLabel");
    m_commissionLabel = part<TextLabel>(form, "paypackItemComissionLabel");
    m_accountLabel = part<TextLabel>(form, "paypackItemAccountLabel");
    m_itemBox = part<GroupBox>(form, "payPackItemBox");
    m_selectBox = part<GroupBox>(form, "payPackItemSelectBox");

    if (m_editButton)
        connect(m_editButton, &PushButton::clicked, this, &PayPackItemWidget::pbEditMoneyClicked);
    if (m_useCacheButton)
        connect(m_useCacheButton, &PushButton::clicked, this, &PayPackItemWidget::pbUseCacheClicked);
    if (m_deleteButton)
        connect(m_deleteButton, &PushButton::clicked, this, &PayPackItemWidget::pbRemovePayClicked);
    // The action buttons are left out of this list on purpose of their own slots: a filter here
    // would swallow their presses and they would never report a click.
    for (QWidget* filtered : QList<QWidget*>{m_providerNameLabel, m_summLabel, m_summWithoutCommissionLabel,
                                             m_commissionLabel, m_accountLabel, m_itemBox}) {
        if (filtered)
            filtered->installEventFilter(this);
    }
    // The selection frame stays hidden until setSelected(true) swaps it in.
    if (m_selectBox)
        m_selectBox->hide();
}

void PayPackItemWidget::setPayment(const Payment& payment, const QString& imagePath, int index,
                                   const Currency& currency)
{
    // Stored before setImagePath, which takes its fallback caption from m_payment; in the other
    // order the caption would show the previous provider.
    m_payment = payment;
    m_index = index;
    setImagePath(imagePath);
    // The total goes to the summ label and the input line, while payment.summ() goes to the label
    // without commission and the pay line.
    const FixNumber total = payment.totalSumm();
    if (m_providerNameLabel)
        m_providerNameLabel->setLocalizedText(payment.providerName());
    if (m_summLabel)
        m_summLabel->setLocalizedText(amountText(total, currency));
    if (m_summWithoutCommissionLabel)
        m_summWithoutCommissionLabel->setLocalizedText(amountText(payment.summ(), currency));
    if (m_commissionLabel)
        m_commissionLabel->setLocalizedText(amountText(payment.comission(), currency));
    if (m_accountLabel)
        m_accountLabel->setLocalizedText(payment.account());
    if (m_numberLine)
        m_numberLine->setValueText(payment.account());
    if (m_paySummLine)
        m_paySummLine->setValueText(amountText(payment.summ(), currency));
    if (m_commissionLine)
        m_commissionLine->setValueText(amountText(payment.comission(), currency));
    if (m_inputSummLine)
        m_inputSummLine->setValueText(amountText(total, currency));
}

void PayPackItemWidget::setImagePath(const QString& path)
{
    m_imagePath = path;
    if (!m_imageButton)
        return;
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        m_imageButton->setImagePath(path);
    } else {
        // Without a usable image the button carries the provider's name, cut to its first 15
        // characters; a shorter name is kept whole.
        m_imageButton->setCaption(m_payment.providerName().left(15));
        m_imageButton->show();
    }
}

void PayPackItemWidget::setSelected(bool selected)
{
    // With a selection frame, exactly one of the two boxes is visible, if both exist. Without one
    // the item box must stay shown, or selecting the item would make it vanish.
    if (m_selectBox) {
        if (m_itemBox)
            m_itemBox->setVisible(!selected);
        m_selectBox->setVisible(selected);
    } else if (m_itemBox) {
        m_itemBox->show();
    }
}

void PayPackItemWidget::setEditVisible(bool visible)
{
    if (m_editButton)
        m_editButton->setVisible(visible);
}

void PayPackItemWidget::setUseCacheVisible(bool visible)
{
    if (m_useCacheButton)
        m_useCacheButton->setVisible(visible);
}

void PayPackItemWidget::setNoMoney(bool noMoney)
{
    // Only true has an effect; false leaves the text and highlight as they are.
    if (!noMoney || !m_inputSummLine)
        return;
    // Replaces the amount that setPayment wrote to this line, so a later setPayment writes over
    // the notice again.
    m_inputSummLine->setLocalizedText(tr("No money"));
    m_inputSummLine->setHighlighted(true);
}

bool PayPackItemWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        emit clicked();
        // Returning true ends the press here, so the label or box does not handle it and it does
        // not travel on to a parent, which could report the same press twice.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PayPackItemWidget::pbEditMoneyClicked()
{
    // m_index is the position given to the last setPayment, so the receiver must renumber the
    // items by calling it again when the pack's order changes.
    emit editPaySumm(m_index);
}

void PayPackItemWidget::pbUseCacheClicked()
{
    emit useCache(m_index);
}

void PayPackItemWidget::pbRemovePayClicked()
{
    emit removePay(m_index);
}

PELMARK_END_NAMESPACE
