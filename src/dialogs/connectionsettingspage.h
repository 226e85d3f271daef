#pragma once

#include <QNetworkProxy>
#include <QWidget>

namespace Ui {
class ConnectionSettingsPage;
}

// The "Server settings" page: the terminal server's host and port and the proxy. Values
// live in the controls between a reload and a save or apply.
class ConnectionSettingsPage : public QWidget
{
    Q_OBJECT
public:
    explicit ConnectionSettingsPage(QWidget* parent = nullptr);
    ~ConnectionSettingsPage() override;

public slots:
    // Stores host, port and the page's proxy.
    void save();
    // Makes the page's proxy the application-wide proxy; stores nothing.
    void apply();
    // Shows the stored values.
    void reload();
    // The proxy fields are enabled only for a proxy that needs them (from position 2 on).
    void onProxytypeChanged(int index);

private:
    QNetworkProxy proxyFromPage() const;

    Ui::ConnectionSettingsPage* ui;
};
