/*
 * Builds the widget's fixed content once in the constructor, an icon label above a word-wrapped
 * caption; the slot discards the code it receives.
 */
#include "barcodehandlerwidget.h"

#include "commonresources.h"
#include "kioskwidgetutils.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

BarcodeHandlerWidget::BarcodeHandlerWidget(SessionManager* session, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
{
    // Comes before the pixmap below is loaded from a ":/" path, which Qt finds only among
    // registered resources.
    initCommonWidgetsResources();
    initKioskForm(this, "BarcodeHandlerWidget", 259, 186);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("label"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(m_icon->sizePolicy().hasHeightForWidth());
    m_icon->setSizePolicy(policy);
    m_icon->setPixmap(QPixmap(QStringLiteral(":/resources/components/barcode-scanner-icon.png")));
    // The pixmap is stretched to the label's size without keeping its proportions.
    m_icon->setScaledContents(true);
    m_icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_icon);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("label_2"));
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setWordWrap(true);
    // The context is spelled out because tr() would take the class name from the meta-object,
    // including a namespace if there is one.
    m_caption->setText(
        QCoreApplication::translate("BarcodeHandlerWidget", "Barcode handler. Invisible component"));
    layout->addWidget(m_caption);
}

BarcodeHandlerWidget::~BarcodeHandlerWidget() = default;

void BarcodeHandlerWidget::processBarcode(QString barcode)
{
    Q_UNUSED(barcode)
}

PELMARK_END_NAMESPACE
