#pragma once

// A tab of the information screen: a push button that carries the header, the text file
// (one of the project's other files) and the HTML flag of its part. The button itself
// reads no file and shows none of the three.

#include "pelmarknamespace.h"
#include "pushbutton.h"

PELMARK_BEGIN_NAMESPACE

class InformationTabButton : public PushButton
{
    Q_OBJECT
public:
    InformationTabButton(SessionManager* session, const QString& name, QWidget* parent = nullptr);
    ~InformationTabButton() override;

    // Form keys "headerText", "textFileName", "htmlContent".
    QString headerText() const { return m_headerText; }
    void setHeaderText(const QString& text) { m_headerText = text; }
    QString textFileName() const { return m_textFileName; }
    void setTextFileName(const QString& name) { m_textFileName = name; }
    bool htmlContent() const { return m_htmlContent; }
    void setHtmlContent(bool html) { m_htmlContent = html; }

private:
    QString m_headerText;
    QString m_textFileName;
    bool m_htmlContent = false;
};

PELMARK_END_NAMESPACE
