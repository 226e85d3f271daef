/*
 * Shows a Flash movie or given HTML in a web view that is built anew for each reload instead of
 * being updated. The setters for movie, HTML and colour store their value and restart a short
 * timer; when it fires, processReloadView() drops the old view and makes the next one. Movies are
 * copied into the controller's folder by setFileName(), because the view's access manager lets it
 * read local files from that folder only. The wrapper page there learns the movie's name and
 * colour from its query.
 */
#include "swfwidget.h"

#include "filesafety.h"
#include "formproject.h"
#include "kioskwidgetutils.h"
#include "sessionmanager.h"
#include "swfcontroller.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

PELMARK_BEGIN_NAMESPACE

namespace {

// Gathers a burst of changes into one reload: setters called at 0, 100 and 200 ms lead to a single
// reload at about 600 ms.
const int kReloadDelayMs = 400;

// The answer to a request the view may not make: it fails at once with "access denied".
class RefusedReply : public QNetworkReply
{
public:
    RefusedReply(const QNetworkRequest& request, QNetworkAccessManager::Operation operation, QObject* parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        setError(QNetworkReply::ContentAccessDenied,
                 QStringLiteral("Access outside the movie folder refused"));
        setFinished(true);
        // The signals wait for the event loop, because the caller can connect to the reply only
        // after createRequest() has returned it. With the reply as context, nothing is emitted
        // once it has been deleted.
        QTimer::singleShot(0, this, [this] {
            emit errorOccurred(QNetworkReply::ContentAccessDenied);
            emit finished();
        });
    }

    // The reply is finished from the start, so there is nothing to stop.
    void abort() override { }
    qint64 bytesAvailable() const override { return 0; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // There is no body, so each read reports the end at once.
        Q_UNUSED(data)
        Q_UNUSED(maxSize)
        return -1;
    }
};

// Lets a view read the files of one folder (and inline data) and nothing else.
class FolderAccessManager : public QNetworkAccessManager
{
public:
    // The folder is stored in canonical form because isAllowed() compares canonical paths. A
    // missing folder gives an empty string, and then no local file is allowed.
    FolderAccessManager(const QString& folder, QObject* parent)
        : QNetworkAccessManager(parent)
        , m_folder(folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath())
    { }

protected:
    // Each request of the page passes through this hook. A refused one still gets a reply object,
    // as the caller expects one.
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override
    {
        if (isAllowed(operation, request.url()))
            return QNetworkAccessManager::createRequest(operation, request, outgoingData);
        return new RefusedReply(request, operation, this);
    }

private:
    bool isAllowed(Operation operation, const QUrl& url) const
    {
        // Only reading operations pass; uploads, posts and deletions are refused whatever the
        // address.
        if (operation != GetOperation && operation != HeadOperation)
            return false;
        if (url.scheme() == QLatin1String("data") || url.scheme() == QLatin1String("about"))
            return true;
        if (m_folder.isEmpty() || !url.isLocalFile())
            return false;
        // Resolves ".." and symbolic links before the comparison and is empty for a file that does
        // not exist. The query of the wrapper's address is not part of the local path.
        const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
        // The added slash keeps neighbours out: for the folder /tmp/abc the file /tmp/abcd/x does
        // not match.
        return !path.isEmpty() && path.startsWith(m_folder + QLatin1Char('/'));
    }

    QString m_folder;
};

}  // namespace

SwfWidget::SwfWidget(SessionManager* session, const QString& name, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_name(name)
{
    initKioskForm(this, "SwfWidget", 400, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_box = new QGroupBox(this);
    m_box->setObjectName(QStringLiteral("swfWidgetBox"));
    m_box->setTitle(QString());
    layout->addWidget(m_box);
    m_boxLayout = new QHBoxLayout(m_box);
    m_boxLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_boxLayout->setSpacing(0);
    m_boxLayout->setContentsMargins(0, 0, 0, 0);
    m_box->setObjectName(name + QStringLiteral("Box"));
    connect(&m_reloadTimer, &SeamTimer::timeout, this, &SwfWidget::processReloadView);
    connect(&m_autoResetTimer, &SeamTimer::timeout, this, &SwfWidget::autoReset);
}

SwfWidget::~SwfWidget() = default;

QString SwfWidget::moviePath() const
{
    // An empty path tells both callers that there is no movie to copy or show.
    if (!m_session || !m_session->currentProject() || m_fileName.isEmpty())
        return QString();
    return FileSafety::resolveInside(m_session->currentProject()->swfDir(), m_fileName);
}

void SwfWidget::setFileName(const QString& fileName)
{
    m_fileName = fileName;
    if (!fileName.isEmpty()) {
        // The copy is made now, ahead of the delayed reload, so that the page finds the movie
        // beside it.
        const QString path = moviePath();
        SwfController* controller = m_session ? m_session->swfController() : nullptr;
        if (!path.isEmpty() && QFileInfo(path).isFile() && controller)
            controller->addFile(path);
    }
    // Also runs for an empty name, so that the reload takes the old movie off the screen.
    resetReloadTimer();
}

void SwfWidget::setHtml(const QString& html)
{
    m_html = html;
    resetReloadTimer();
}

void SwfWidget::setBgcolor(const QString& color)
{
    m_bgcolor = color;
    resetReloadTimer();
}

// A value below 1 only stops the timer; 30 starts it with 30000 ms.
void SwfWidget::setResetTimeout(int seconds)
{
    m_resetTimeout = seconds;
    if (m_autoResetTimer.isActive())
        m_autoResetTimer.stop();
    if (seconds >= 1)
        m_autoResetTimer.start(seconds * 1000);
}

void SwfWidget::resetReloadTimer()
{
    // Each change begins the full delay again, so the reload waits until the changes pause.
    if (m_reloadTimer.isActive())
        m_reloadTimer.stop();
    m_reloadTimer.start(kReloadDelayMs);
}

void SwfWidget::autoReset()
{
    // Takes the same delayed way as a setter, so a reset that falls together with a change causes
    // one reload.
    resetReloadTimer();
}

QWebView* SwfWidget::makeView()
{
    auto* view = new QWebView(this);
    view->setObjectName(m_name + QStringLiteral("Web"));
    SwfController* controller = m_session ? m_session->swfController() : nullptr;
    // Set before the caller loads anything, so that the first request is already filtered. The
    // view owns the manager. Without a controller the folder is empty, and only data and about
    // addresses pass.
    view->page()->setNetworkAccessManager(
        new FolderAccessManager(controller ? controller->folderPath() : QString(), view));
    view->page()->settings()->setAttribute(QWebSettings::DeveloperExtrasEnabled, false);
    setAutoFillBackground(false);
    view->setAutoFillBackground(false);
    m_boxLayout->addWidget(view);
    return view;
}

void SwfWidget::processReloadView()
{
    // Stopped here, so that one start of the timer leads to one reload.
    m_reloadTimer.stop();
    if (m_view) {
        // deleteLater() removes the view only when the event loop runs again; hiding it keeps it
        // from showing beside its successor until then.
        m_view->hide();
        m_view->deleteLater();
        m_view = nullptr;
    }
    // HTML takes precedence: while it is set, the movie's name is ignored.
    if (!m_html.isEmpty()) {
        m_view = makeView();
        m_view->setHtml(m_html, QUrl());
        return;
    }
    if (m_fileName.isEmpty())
        return;
    SwfController* controller = m_session ? m_session->swfController() : nullptr;
    const QString path = moviePath();
    // The movie is checked again in the project folder, since it may have gone after its name was
    // set. The widget then stays without a view.
    if (!controller || path.isEmpty() || !QFileInfo(path).isFile())
        return;
    m_view = makeView();
    QUrl url = QUrl::fromLocalFile(controller->wrapperPath());
    QUrlQuery query;
    // Every character but the unreserved ones is percent-encoded, so that no name or colour
    // can add or split a query item.
    query.addQueryItem(QStringLiteral("fileName"), QString::fromLatin1(QUrl::toPercentEncoding(m_fileName)));
    // A colour written as #ff0000 is sent as %23ff0000, because a bare # would begin the fragment
    // of the address.
    query.addQueryItem(QStringLiteral("color"), QString::fromLatin1(QUrl::toPercentEncoding(m_bgcolor)));
    url.setQuery(query);
    m_view->load(url);
}

PELMARK_END_NAMESPACE
