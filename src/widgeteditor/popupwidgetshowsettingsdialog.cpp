/*
 * Shows a popup's display conditions in three combo boxes and a checkable list of screens, and
 * builds a new settings object from them on request. The constructor fills the controls from the
 * given settings and keeps a copy in m_opened. settings() reads the controls back and falls back
 * on that copy for values the controls cannot show, so opening and accepting the dialog does not
 * lose them.
 */
#include "popupwidgetshowsettingsdialog.h"

#include "ui_popupwidgetshowsettingsdialog.h"

#include <QMap>
#include <QStandardItemModel>

namespace {

void selectValue(QComboBox* box, int value)
{
    // An unknown value makes findData() return -1, which clears the choice; condition() relies on
    // that to recognise it.
    box->setCurrentIndex(box->findData(value, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

}  // namespace

PopupWidgetShowSettingsDialog::PopupWidgetShowSettingsDialog(const PopupShowSettings& settings,
                                                             QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::PopupWidgetShowSettingsDialog)
    , m_model(new QStandardItemModel(this))
    , m_opened(settings)
{
    ui->setupUi(this);

    for (QComboBox* box : {ui->cbInputSumm, ui->cbOdd}) {
        box->addItem(QIcon(), tr("Not used"), -1);
        box->addItem(QIcon(), tr("Equals 0"), 0);
        box->addItem(QIcon(), tr("More then 0"), 1);
    }
    // Needed even for the first entry's value: a box selects its first item by itself when filled,
    // which would hide an unknown value.
    selectValue(ui->cbInputSumm, settings.ifInputSumm());
    selectValue(ui->cbOdd, settings.ifOdd());
    ui->cbPayboxCount->addItem(QIcon(), tr("Not used"), -1);
    ui->cbPayboxCount->addItem(QIcon(), tr("No pays"), 0);
    ui->cbPayboxCount->addItem(QIcon(), tr("Pay exists"), 1);
    selectValue(ui->cbPayboxCount, settings.ifPayboxPays());

    ui->lvScreens->setModel(m_model);

    const QMap<QString, QString> screens{
        {QStringLiteral("payPackView"), tr("Paybox screen")},
        {QStringLiteral("paymentPayboxView"), tr("Payment paybox screen")},
        {QStringLiteral("paymentView"), tr("Payment screen")},
        {QStringLiteral("providerParametersView"), tr("Provider input screen")},
        {QStringLiteral("providersSearchView"), tr("Provider search screen")},
        {QStringLiteral("providersView"), tr("Provider select screen")},
        {QStringLiteral("terminalInformationView"), tr("Information screen")},
    };
    m_model->clear();
    const QStringList hideOn = settings.hideOn();
    // QMap goes by key, so the rows are ordered by view name and not by the translated title.
    for (auto it = screens.cbegin(); it != screens.cend(); ++it) {
        auto* item = new QStandardItem(it.value());
        item->setCheckable(true);
        // The visible text is translated, so the untranslated name is kept beside it for
        // settings() to read.
        item->setData(it.key(), ViewNameRole);
        item->setCheckState(hideOn.contains(it.key()) ? Qt::Checked : Qt::Unchecked);
        m_model->appendRow(item);
    }
}

PopupWidgetShowSettingsDialog::~PopupWidgetShowSettingsDialog()
{
    delete ui;
}

int PopupWidgetShowSettingsDialog::condition(const QComboBox* box, int opened)
{
    // If a condition was opened as 5, no entry matches, the index is -1 and 5 is returned
    // unchanged.
    return box->currentIndex() < 0 ? opened : box->currentData(Qt::UserRole).toInt();
}

PopupShowSettings PopupWidgetShowSettingsDialog::settings() const
{
    PopupShowSettings result;
    result.setIfInputSumm(condition(ui->cbInputSumm, m_opened.ifInputSumm()));
    result.setIfOdd(condition(ui->cbOdd, m_opened.ifOdd()));
    result.setIfPayboxPays(condition(ui->cbPayboxCount, m_opened.ifPayboxPays()));

    QStringList hideOn;
    QStringList listed;
    if (m_model) {
        for (int row = 0; row < m_model->rowCount(); ++row) {
            const QStandardItem* item = m_model->item(row);
            const QString view = item->data(ViewNameRole).toString();
            // Unchecked screens are recorded too; otherwise the loop below would bring back a
            // screen the user has just unchecked.
            listed << view;
            if (item->data(Qt::CheckStateRole).toBool())
                hideOn << view;
        }
    }
    // Names of screens the list does not offer are not the dialog's to drop.
    for (const QString& view : m_opened.hideOn()) {
        // Opened with "other" and "paymentView", unchecking the payment screen leaves "other";
        // leaving it checked gives "paymentView", then "other".
        if (!listed.contains(view))
            hideOn << view;
    }
    result.setHideOn(hideOn);
    return result;
}
