/*
 * Moves the server address and proxy between the page's widgets and SrvConnectionSettings. The
 * constructor fills the page through reload(); save() stores what the widgets show, while apply()
 * makes the shown proxy the application's without storing it.
 */
#include "connectionsettingspage.h"

#include "srvconnectionsettings.h"
#include "ui_connectionsettingspage.h"

ConnectionSettingsPage::ConnectionSettingsPage(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::ConnectionSettingsPage)
{
    ui->setupUi(this);
    // Connected before the entries are added: the first entry put into an empty box becomes
    // current and emits the signal, so the proxy fields get their state even if reload() then
    // selects that same entry.
    connect(ui->cbProxyType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ConnectionSettingsPage::onProxytypeChanged);
    // The order matters, because onProxytypeChanged() goes by index: the entries that need no host
    // come first.
    ui->cbProxyType->addItem(tr("No proxy"), int(QNetworkProxy::NoProxy));
    ui->cbProxyType->addItem(tr("Default proxy"), int(QNetworkProxy::DefaultProxy));
    ui->cbProxyType->addItem(tr("Socks5 proxy"), int(QNetworkProxy::Socks5Proxy));
    ui->cbProxyType->addItem(tr("Http proxy"), int(QNetworkProxy::HttpProxy));
    ui->cbProxyType->addItem(tr("Http caching proxy"), int(QNetworkProxy::HttpCachingProxy));
    ui->cbProxyType->addItem(tr("Ftp caching proxy"), int(QNetworkProxy::FtpCachingProxy));
    reload();
}

ConnectionSettingsPage::~ConnectionSettingsPage()
{
    delete ui;
}

QNetworkProxy ConnectionSettingsPage::proxyFromPage() const
{
    QNetworkProxy proxy;
    proxy.setHostName(ui->leProxyHost->text());
    proxy.setPassword(ui->leProxypassword->text());
    proxy.setPort(quint16(ui->sbProxyPort->value()));
    // No selected entry gives the default proxy.
    proxy.setType(QNetworkProxy::ProxyType(ui->cbProxyType->currentData().toInt()));
    proxy.setUser(ui->leProxyUser->text());
    return proxy;
}

void ConnectionSettingsPage::save()
{
    SrvConnectionSettings settings;
    settings.setHost(ui->leHost->text());
    settings.setPort(quint16(ui->sbPort->value()));
    settings.setProxy(proxyFromPage());
}

void ConnectionSettingsPage::apply()
{
    QNetworkProxy::setApplicationProxy(proxyFromPage());
}

void ConnectionSettingsPage::reload()
{
    SrvConnectionSettings settings;
    const QNetworkProxy proxy = settings.proxy();
    ui->leHost->setText(settings.host());
    ui->sbPort->setValue(settings.port());
    ui->leProxyHost->setText(proxy.hostName());
    ui->sbProxyPort->setValue(proxy.port());
    // A type not in the list gives -1, which clears the selection.
    ui->cbProxyType->setCurrentIndex(ui->cbProxyType->findData(int(proxy.type())));
    ui->leProxypassword->setText(proxy.password());
    ui->leProxyUser->setText(proxy.user());
}

void ConnectionSettingsPage::onProxytypeChanged(int index)
{
    // Index 2 is Socks5, the first type with its own host; -1, 0 and 1 disable the fields. Their
    // contents are kept and still read by proxyFromPage().
    const bool enabled = index >= 2;
    ui->leProxyHost->setEnabled(enabled);
    ui->leProxypassword->setEnabled(enabled);
    ui->leProxyUser->setEnabled(enabled);
    ui->sbProxyPort->setEnabled(enabled);
}
