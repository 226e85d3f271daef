#pragma once

// The indicator of the terminal's internet connection: a signal strength image with a
// text below it, picked from the session's connection state and signal level. The images
// are plain file names in the skin's images folder, with built-in pictures as fall-back.

#include "pelmarknamespace.h"

#include <QWidget>

class QFrame;
class QLabel;

PELMARK_BEGIN_NAMESPACE

class SessionManager;
class TextLabel;

class ConnectionStatusWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ConnectionStatusWidget(QWidget* parent = nullptr);
    ~ConnectionStatusWidget() override;

    // Names the frame name + "Frame" and the text label (and its inner label) name + "Label".
    void setInnerObjectNames(const QString& name);
    // Follows the session's connection state and shows the state "no connection" at once.
    void setSessionManager(SessionManager* session);

    // Form keys of the same names. Messages and images show from the next state on.
    bool keepImageProportions() const { return m_keepImageProportions; }
    void setKeepImageProportions(bool keep);
    bool showText() const { return m_showText; }
    void setShowText(bool show);
    bool useConnectionText() const { return m_useConnectionText; }
    void setUseConnectionText(bool use) { m_useConnectionText = use; }
    QString noConnectionMessage() const { return m_noConnectionMessage; }
    void setNoConnectionMessage(const QString& text) { m_noConnectionMessage = text; }
    QString badSignalMessage() const { return m_badSignalMessage; }
    void setBadSignalMessage(const QString& text) { m_badSignalMessage = text; }
    QString connectionMessage() const { return m_connectionMessage; }
    void setConnectionMessage(const QString& text) { m_connectionMessage = text; }
    QString noConnectionImage() const { return m_noConnectionImage; }
    void setNoConnectionImage(const QString& name) { m_noConnectionImage = name; }
    QString yellowSignalImage() const { return m_yellowSignalImage; }
    void setYellowSignalImage(const QString& name) { m_yellowSignalImage = name; }
    QString yellowBadSignalImage() const { return m_yellowBadSignalImage; }
    void setYellowBadSignalImage(const QString& name) { m_yellowBadSignalImage = name; }
    QString yellowMedSignalImage() const { return m_yellowMedSignalImage; }
    void setYellowMedSignalImage(const QString& name) { m_yellowMedSignalImage = name; }
    QString greenSignalImage() const { return m_greenSignalImage; }
    void setGreenSignalImage(const QString& name) { m_greenSignalImage = name; }
    QString greenBadSignalImage() const { return m_greenBadSignalImage; }
    void setGreenBadSignalImage(const QString& name) { m_greenBadSignalImage = name; }
    QString greenMedSignalImage() const { return m_greenMedSignalImage; }
    void setGreenMedSignalImage(const QString& name) { m_greenMedSignalImage = name; }

    QString currentImagePath() const { return m_currentImagePath; }
    QLabel* imageLabel() const { return m_image; }
    TextLabel* textLabel() const { return m_text; }
    QFrame* frame() const { return m_frame; }

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void connStatusChangeHandler(int connStatusId, const QString& conStr, int signalLevel);

private:
    // The file of the image member, or its built-in picture.
    QString imageFile(const QString& member, const char* builtIn) const;
    void updateStatusImage();

    QFrame* m_frame = nullptr;
    QLabel* m_image = nullptr;
    TextLabel* m_text = nullptr;
    SessionManager* m_session = nullptr;  // not owned
    QString m_currentImagePath;
    bool m_keepImageProportions = true;
    bool m_showText = true;
    bool m_useConnectionText = false;
    QString m_noConnectionMessage;
    QString m_badSignalMessage;
    QString m_connectionMessage;
    QString m_noConnectionImage;
    QString m_yellowSignalImage;
    QString m_yellowBadSignalImage;
    QString m_yellowMedSignalImage;
    QString m_greenSignalImage;
    QString m_greenBadSignalImage;
    QString m_greenMedSignalImage;
};

PELMARK_END_NAMESPACE
