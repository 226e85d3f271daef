/*
 * Turns the "wgt" objects of a form into widgets and widgets back into such objects. One table
 * pairs each class name with a creator and a writer; a hash finds the entry by name. make() runs
 * create(), which builds the widget and applies the keys of its class, and then finish(), which
 * applies the text fitting switch, the style and the fit, in that order. write() goes the opposite
 * way through the same table. The table and its hash are built on first use and shared by all
 * calls.
 */
#include "widgetfactory.h"

#include "barcodehandlerwidget.h"
#include "basetextscalewidget.h"
#include "connectionstatuswidget.h"
#include "customdigitalkeyboard.h"
#include "customfullkeyboard.h"
#include "customimage.h"
#include "datechoosewidget.h"
#include "datetimeedit.h"
#include "digitalkeyboardbutton.h"
#include "filesafety.h"
#include "formfilekeys.h"
#include "formvalues.h"
#include "fullkeyboardbutton.h"
#include "gifimage.h"
#include "groupbox.h"
#include "informationtabbutton.h"
#include "inilabel.h"
#include "keyboarddigital.h"
#include "keyboardfull.h"
#include "kioskwidgetutils.h"
#include "languagebutton.h"
#include "lineedit.h"
#include "linkbutton.h"
#include "listwidget.h"
#include "parameterlineedit.h"
#include "paypacktablewidget.h"
#include "popupwidget.h"
#include "providersearchbutton.h"
#include "providerstablewidget.h"
#include "pushbutton.h"
#include "scrollablelist.h"
#include "sessionmanager.h"
#include "soundfileplayer.h"
#include "summline.h"
#include "swfwidget.h"
#include "terminaltheme.h"
#include "textbrowser.h"
#include "textlabel.h"
#include "toolbutton.h"
#include "widgetfactorybuild.h"
#include "widgetpadding.h"

#include <QDebug>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QSet>

#include <functional>

PELMARK_BEGIN_NAMESPACE

namespace FK = FormFileKeys;

namespace {

using Creator = std::function<QWidget*(SessionManager* session, const QString& name, const QVariantMap& wgt)>;
using Writer = std::function<void(const QWidget* widget, QVariantMap& wgt)>;

// One row of the class table. create returns a new widget with the keys of its class applied, and
// write puts the same keys back into a map; a key handled in one of them but not in the other is
// lost when a form is loaded and saved.
struct ClassEntry
{
    QString name;
    Creator create;
    Writer write;
};

// Readers of one key of a "wgt" object; each is only asked for a key that is present.
bool has(const QVariantMap& wgt, QLatin1String key)
{
    return wgt.contains(key);
}

QString text(const QVariantMap& wgt, QLatin1String key)
{
    return FormValues::toString(wgt.value(key));
}

int integer(const QVariantMap& wgt, QLatin1String key)
{
    return FormValues::toInt(wgt.value(key));
}

qint64 integer64(const QVariantMap& wgt, QLatin1String key)
{
    // Read in 64 bits for ids that may exceed an int: 3000000000 would not fit into 32 bits.
    return FormValues::toInt64(wgt.value(key));
}

bool flag(const QVariantMap& wgt, QLatin1String key)
{
    return FormValues::toBool(wgt.value(key));
}

QVariantMap object(const QVariantMap& wgt, QLatin1String key)
{
    return FormValues::toMap(wgt.value(key));
}

// A file name of a form becomes a path inside its folder only as a plain name: another
// name is not applied, so the widget keeps its default.
bool plainName(const QVariantMap& wgt, QLatin1String key, QString* name)
{
    *name = text(wgt, key);
    // An empty name passes and reaches the setter, so a form can clear a file name that the widget
    // sets by default.
    if (name->isEmpty() || FileSafety::isPlainFileName(*name))
        return true;
    // The class and object name are read from the same map, so the warning tells which widget of
    // the form is meant.
    qWarning() << "The form's" << text(wgt, FK::kClassName) << text(wgt, FK::kObjectName) << "names"
               << QString(key) << *name << "which is no plain file name; it is left out";
    return false;
}

// Calls the setter only when the key is present and its name is acceptable. The call happens
// before this function returns and the setter is not stored, so a lambda may capture locals of its
// caller by reference.
template <typename Setter>
void applyPlainName(const QVariantMap& wgt, QLatin1String key, Setter setter)
{
    QString name;
    if (has(wgt, key) && plainName(wgt, key, &name))
        setter(name);
}

template <typename W>
const W* as(const QWidget* widget)
{
    // Null when the widget is of another class. The writers use the result directly, which relies
    // on write() choosing the entry by the widget's class name: the name of an entry has to be
    // that of the class its creator builds.
    return qobject_cast<const W*>(widget);
}

// Text of a widget that shows a translated text per locale.
void readTexts(BaseTextWidget* widget, const QVariantMap& wgt)
{
    if (has(wgt, FK::kLocaleText))
        widget->setLocaleText(object(wgt, FK::kLocaleText));
}

void readPushButton(PushButton* button, const QVariantMap& wgt)
{
    // Shared by PushButton, InformationTabButton, LinkButton and ProviderSearchButton; a key added
    // here belongs in writePushButton() too, which their writers call.
    readTexts(button, wgt);
    if (has(wgt, FK::kShowText))
        button->setShowText(flag(wgt, FK::kShowText));
}

void writePushButton(const PushButton* button, QVariantMap& wgt)
{
    // Both keys are written even when they hold default values, so a saved form does not depend on
    // the defaults of the class.
    wgt.insert(FK::kShowText, button->showText());
    wgt.insert(FK::kLocaleText, button->localeText());
}

void readAlignment(QLabel* label, const QVariantMap& wgt)
{
    // The form keeps the Qt flags as one number: 132 is Qt::AlignCenter (4 for the horizontal and
    // 128 for the vertical centre), and 130 is right aligned and vertically centred.
    if (has(wgt, FK::kAlignment))
        label->setAlignment(Qt::Alignment(integer(wgt, FK::kAlignment)));
}

void readAlignment(QLineEdit* edit, const QVariantMap& wgt)
{
    // QLineEdit and QLabel share no base with setAlignment(), hence a second overload; the number
    // means the same.
    if (has(wgt, FK::kAlignment))
        edit->setAlignment(Qt::Alignment(integer(wgt, FK::kAlignment)));
}

QVariantList toVariantList(const QList<int>& numbers)
{
    // Each number becomes a QVariant of its own, which gives the form a plain list of numbers
    // instead of a QVariant that wraps a QList<int>.
    QVariantList list;
    list.reserve(numbers.size());
    for (int number : numbers)
        list.append(number);
    return list;
}

QList<int> toIntList(const QVariantList& list)
{
    // Elements are converted one for one, so length and order stay as in the form.
    QList<int> numbers;
    numbers.reserve(list.size());
    for (const QVariant& value : list)
        numbers.append(FormValues::toInt(value));
    return numbers;
}

QList<ClassEntry> buildTable()
{
    // The order of the add() calls is the order of classNames(), and the position of an entry is
    // what classIndex() stores. Two entries exist only when the build supplies a creator for them,
    // so positions differ between builds and must not be written down as constants.
    QList<ClassEntry> entries;
    // Names have to be unique: of two entries with one name, the hash would find the later one,
    // while classNames() would list both.
    auto add = [&entries](const char* name, Creator create, Writer write) {
        entries.append(ClassEntry{QString::fromLatin1(name), std::move(create), std::move(write)});
    };
    // For classes without keys of their own. An empty Writer would not do, because write() calls
    // the writer without a test and an empty std::function throws when it is called.
    const Writer noKeys = [](const QWidget*, QVariantMap&) {};

    // The session parameter is left unnamed where a class needs none; the signature is the same
    // for all creators so that they fit into one table.
    add(
        "CustomImage",
        [](SessionManager*, const QString& name, const QVariantMap&) { return new CustomImage(name); },
        noKeys);

    // The constructor takes no name here; create() sets the object name afterwards, as it does for
    // every class.
    add(
        "SoundFilePlayer",
        [](SessionManager* session, const QString&, const QVariantMap& wgt) {
            auto* player = new SoundFilePlayer(session);
            applyPlainName(wgt, FK::kFile, [player](const QString& v) { player->setFile(v); });
            // The uid passes the same file name check as the file, so a uid with a path separator
            // is left out with a warning.
            applyPlainName(wgt, FK::kUid, [player](const QString& v) { player->setUid(v); });
            return player;
        },
        [](const QWidget* widget, QVariantMap& wgt) {
            const auto* player = as<SoundFilePlayer>(widget);
            wgt.insert(FK::kFile, player->file());
            wgt.insert(FK::kUid, player->uid());
        });

    // Typical of the entries below: a key that is missing calls no setter, so the default from the
    // constructor stays. Testing for the key matters, since reading a missing one would overwrite
    // that default with a converted empty value.
    add(
        "DigitalKeyboardButton",
        [](SessionManager* session, const QString& name, const QVariantMap& wgt) {
            auto* key = new DigitalKeyboardButton(session, name);
            if (has(wgt, FK::kText))
                key->setText(text(wgt, FK::kText));
            if (has(wgt, FK::kSendText))
                key->setSendText(text(wgt, FK::kSendText));
            if (has(wgt, FK::kKeyCode))
                key->setKeyCode(integer(wgt, FK::kKeyCode));
            return key;
        },
        [](const QWidget* widget, QVariantMap& wgt) {
            const auto* key = as<DigitalKeyboardButton>(widget);
            wgt.insert(FK::kText, key->text());
            wgt.insert(FK::kSendText, key->sendText());
            wgt.insert(FK::kKeyCode, key->keyCode());
        });

    add(
        "ConnectionStatusWidget",
        [](SessionManager* session, const QString& name, const QVariantMap& wgt) {
            // Built without a session, unlike most classes here; it receives the session at the
            // end of this creator.
            auto* status = new ConnectionStatusWidget(nullptr);
            status->setInnerObjectNames(name);
            using Setter = void (ConnectionStatusWidget::*)(const QString&);
            // Pairs each image key with its setter, so the loop below treats the seven images
            // alike. A further image needs a row here and a line in the writer.
            const QList<QPair<QLatin1String, Setter>> images{
                {FK::kNoConnectionImage, &ConnectionStatusWidget::setNoConnectionImage},
                {FK::kYellowSignalImage, &ConnectionStatusWidget::setYellowSignalImage},
                {FK::kYellowBadSignalImage, &ConnectionStatusWidget::setYellowBadSignalImage},
                {FK::kYellowMedSignalImage, &ConnectionStatusWidget::setYellowMedSignalImage},
                {FK::kGreenSignalImage, &ConnectionStatusWidget::setGreenSignalImage},
                {FK::kGreenBadSignalImage, &ConnectionStatusWidget::setGreenBadSignalImage},
                {FK::kGreenMedSignalImage, &ConnectionStatusWidget::setGreenMedSignalImage},
            };
            // One refused image name leaves only that image at its default; the loop goes on with
            // the others.
            for (const auto& image : images)
                applyPlainName(wgt, image.first, [&](const QString& v) { (status->*image.second)(v); });
            if (has(wgt, FK::kShowText))
                status->setShowText(flag(wgt, FK::kShowText));
            if (has(wgt, FK::kKeepImageProportions))
                status->setKeepImageProportions(flag(wgt, FK::kKeepImageProportions));
            if (has(wgt, FK::kConnectionMessage))
                status->setConnectionMessage(text(wgt, FK::kConnectionMessage));
            if (has(wgt, FK::kBadSignalMessage))
                status->setBadSignalMessage(text(wgt, FK::kBadSignalMessage));
            if (has(wgt, FK::kNoConnectionMessage))
                status->setNoConnectionMessage(text(wgt, FK::kNoConnectionMessage));
            // Comes last, when the images, switches and messages of the form are in place, so that
            // the widget meets the session fully set up.
            status->setSessionManager(session);
            return status;
        },
        [](const QWidget* widget, QVariantMap& wgt) {
            // The getters are listed one by one, as the list of setters above exists only inside
            // the creator. The keys must stay the same on both sides.
            const auto* status = as<ConnectionStatusWidget>(widget);
            wgt.insert(FK::kShowText, status->showText());
            wgt.insert(FK::kKeepImageProportions, status->keepImageProportions());
            wgt.insert(FK::kConnectionMessage, status->connectionMessage());
            wgt.insert(FK::kBadSignalMessage, status->badSignalMessage());
            wgt.insert(FK::kNoConnectionMessage, status->noConnectionMessage());
            wgt.insert(FK::kNoConnectionImage, status->noConnectionImage());
            wgt.insert(FK::kYellowSignalImage, status->yellowSignalImage());
            wgt.insert(FK::kYellowBadSignalImage, status->yellowBadSignalImage());
            wgt.insert(FK::kYellowMedSignalImage, status->yellowMedSignalImage());
            wgt.insert(FK::kGreenSignalImage, status->greenSignalImage());
            wgt.insert(FK::kGreenBadSignalImage, status->greenBadSignalImage());
            wgt.insert(FK::kGreenMedSignalImage, status->greenMedSignalImage());
        });

    // A push button with three more keys: the common ones go through readPushButton() and
    // writePushButton(), the rest is handled here.
    add(
        "InformationTabButton",
        [](SessionManager* session, const QString& name, const QVariantMap& wgt) {
            auto* button = new InformationTabButton(session, name);
            readPushButton(button, wgt);
            // The text file is named relative to its folder, so it is subject to the plain name
            // check; the header text is shown text and is not.
            applyPlainName(wgt, FK::kTextFileName,
                           [button](const QString& v) { button->setTextFileName(v); });
            if (has(wgt, FK::kHeaderText))
                button->setHeaderText(text(wgt, FK::kHeaderText));
            if (has(wgt, FK::kHtmlContent))
                button->setHtmlContent(flag(wgt, FK::kHtmlContent));
            return button;
        },
        [](const QWidget* widget, QVariantMap& wgt) {
            const auto* button = as<InformationTabButton>(widget);
            writePushButton(button, wgt);
            wgt.insert(FK::kHeaderText, button->headerText());
            wgt.insert(FK::kTextFileName, button->textFileName());
            wgt.insert(FK::kHtmlContent, button->htmlContent());
        });

    add(
        "FullKeyboardButton",
        [](SessionManager* session, const QString& name, const QVariantMap& wgt) {
            auto* key = new FullKeyboardButton(session, name);
            if (has(wgt, FK::kKeyCode))
                key->setKeyCode(integer(wgt, FK::kKeyCode));
            // The map is handed over and written back as a whole; its inner keys are not checked
            // here.
            if (has(wgt, FK::kKeyLanguageMap))
                key->setKeyLanguageMap(object(wgt, FK::kKeyLanguageMap));
            return key;
        },
        [](const QWidget* widget, QVariantMap& wgt) {
            const auto* key = as<FullKeyboardButton>(widget);
            wgt.insert(FK::kKeyCode, key->keyCode());
            wgt.insert(FK::kKeyLanguageMap, key->keyLanguageMap());
        });

    // Of one build only (widgetfactorybuild.h).
    if (const auto search = WidgetFactoryBuild::providerQuickSearch(); search.create)
        add("ProviderQuickSearchWidget", search.create, search.write);

    // A refused file name still yields a widget, one without the image the form asked for, so the
    // rest of the form is not affected.
    add(
        "GifImage",
        [](SessionManager* session, const QString& name, const QVariantMap& wgt) {
            auto* gif = new GifImage(session, name);
            applyPlainName(wgt, FK::kFileName, [gif](const QString& v) { gif->setFileName(v); });
            return gif;
        },
        [](const QWidget* widget, QVariantMap& wgt) {
            wgt.insert(FK::kFileName, as<GifImage>(widget)->fileName());
        });

    add(
        "CustomDigitalKeyboard",
        [](SessionManager* session, const QString& name, const QVariantMap& wgt) {
            auto* keyboard = new CustomDigitalKeyboard(session, name);
            if (has(wgt, FK::kKeyboardIndex))
                keyboard->setKeyboardIndex(integer(wgt, FK::kKeyboardIndex));
            return keyboard;
        },
        [](const QWidget* widget, QVariantMap& wgt) {
            wgt.insert(FK::kKeyboardIndex, as<CustomDigitalKeyboard>(widget)->keyboardIndex());
        });

    // Of one build only (widgetfactorybuild.h).
    if (const auto container = WidgetFactoryBuild::pluginViewContainer(); container.create)
        add("PluginViewContainer", container.create, container.write);

    add(
        "CustomFullKeyboard",
        [](SessionManager* session, const QString& name, const QVariantMap& wgt) {
            auto* keyboard = new CustomFullKeyboard(session, name);
            if (has(wgt, FK::kKeyboardIndex))
                keyboard->setKeyboardIndex(integer(wgt, FK::kKeyboardIndex));
            return keyboard;
        },
        [](const QWidget* widget, QVariantMap& wgt) {
            wgt.insert(FK::kKeyboardIndex, as<CustomFullKeyboard>(widget)->keyboardIndex());
        });

    // No key is read or written here, yet a saved form still holds the text fitting switch:
    // finish() reads it and write() stores it for classes that derive from BaseTextScaleWidget.
    add(
        "DateTimeEdit",
        [](SessionManager* session, const QString& name, const QVariantMap&) {
            return new DateTimeEdit(session, name);
        },
        noKeys);

    // The auto click value is a number and not a switch, hence integer() and not flag().
    add(
        "PushButton",
        [](SessionManager* session, const QString& name, const QVariantMap& wgt) {
            auto* button = new PushButton(session, name);
            readPushButton(button, wgt);
            if (has(wgt, FK::kAutoClick))
                button->setAutoClick(integer(wgt, FK::kAutoClick));
            return button;
        },
        [](const QWidget* widget, QVariantMap& wgt) {
            const auto* button = as<PushButton>(widget);
            writePushButton(button, wgt);
            wgt.insert(FK::kAutoClick, button->autoClick());
        });

    add(
        "SwfWidget",
        [](SessionManager* session, const QString& name, const QVariantMap& wgt) {
            auto* swf = new SwfWidget(session, name);
            // The file name is checked, while the HTML and the colour are passed on as text, since
            // neither is used here as a file name.
            applyPlainName(wgt, FK::kFileName, [swf](const QString& v) { swf->setFileName(v); });
            if (has(wgt, FK::kHtml))
                swf->setHtml(text(wgt, FK::kHtml));
            if (has(wgt, FK::kResetTimeout))
                swf->setResetTimeout(integer(wgt, FK::kResetTimeout));
            if (has(wgt, FK::kBgcolor))
                swf->setBgcolor(text(wgt, FK::kBgcolor));
            return swf;
        },
        [](const QWidget* widget, QVariantMap& wgt) {
            const auto* swf = as<SwfWidget>(widget);
            wgt.insert(FK::kFileName, swf->fileName());
            wgt.insert(FK::kHtml, swf->html());
            wgt.insert(FK::kResetTimeout, swf->resetTimeout());
            wgt.insert(FK::kBgcolor, swf->bgcolor());
        });

    add(
        "LinkButton",
        [](SessionManager* session, const QString& name, const QVariantMap& wgt) {
            auto* button = new LinkButton(session, name);
            readPushButton(button, wgt);
            // The id is the one key of this table that is read with integer64(); integer() would
            // cut a large id.
            if (has(wgt, FK::kSubProfileId))
                button->setSubProfileId(integer64(wgt, FK::kSubProfileId));
            return button;
        },
        [](const QWidget* widget, QVariantMap& wgt) {
            const auto* button = as<LinkButton>(widget);
            writePushButton(button, wgt);
            wgt.insert(FK::kSubProfileId, button->subProfileId());
        });

    add(
        "ProviderSearchButton",
        [](SessionManager* session, const QString& name, const QVariantMap& wgt) {
            auto* button = new ProviderSearchButton(session, name);
            readPushButton(button, wgt);
            if (has(wgt, FK::kSearchType))
                button->setSearchType(integer(wgt, FK::kSearchType));
            return button;
        },
        [](const QWidget* widget, QVariantMap& wgt) {
            const auto* button = as<ProviderSearchButton>(widget);
            writePushButton(button, wgt);
            wgt.insert(FK::kSearchType, button->searchType());
        });

    // Margins are the one key of this class. The image path and the caption are set by other code,
    // so they are not written, and a button fresh from here stays hidden until one of them is set.
    add(
        "ToolButton",
        [](SessionManager*, const QString& name, const QVariantMap& wgt) {
            auto* button = new ToolButton(name);
            // No image path is set yet, so setMargins() only stores the number; the fit follows
            // with the image.
            if (has(wgt, FK::kMargins))
                button->setMargins(integer(wgt, FK::kMargins));
            return button;
        },
        [](const QWidget* widget, QVariantMap& wgt) {
            wgt.insert(FK::kMargins, as<ToolButton>(widget)->margins());
        });

    add(
        "ParameterLineEdit",
        [](SessionManager* session, const QString& name, const QVariantMap& wgt) {
            auto* edit = new ParameterLineEdit(session, name);
            // Alignment belongs to the inner QLineEdit, not to the widget around it, both here and
            // in the writer.
            readAlignment(edit->lineEdit(), wgt);
            if (has(wgt, FK::kProviderParameter))
                edit->setProviderParameter(text(wgt, FK::kProviderParameter));
            return edit;
        },
        [](const QWidget* widget, QVariantMap& wgt) {
            const auto* edit = as<ParameterLineEdit>(widget);
            // Qt::Alignment is a flags type; the cast makes it the plain number that
            // readAlignment() expects.
            wgt.insert(FK::kAlignment, int(edit->lineEdit()->alignment()));
            wgt.insert(FK::kProviderParameter, edit->providerParameter());
        });

    add(
        "LineEdit",
        [](SessionManager* session, const QString& name, const QVariantMap& wgt) {
            auto* edit = new LineEdit(session, name);
            readAlignment(edit->lineEdit(), wgt);
            return edit;
        },
        [](const QWidget* widget, QVariantMap& wgt) {
            wgt.insert(FK::kAlignment, int(as<LineEdit>(widget)->lineEdit()->alignment()));
        });

    // Reads the text fitting switch itself, because it is not one of the BaseTextScaleWidget
    // classes for which finish() does so. The fit comes later, from the SummLine branch of
    // finish().
    add(
        "SummLine",
        [](SessionManager* session, const QString& name, const QVariantMap& wgt) {
            auto* line = new SummLine(session, name);
            readTexts(line, wgt);
            if (has(wgt, FK::kCaptionWidth))
                line->setCaptionWidth(integer(wgt, FK::kCaptionWidth));
            if (has(wgt, FK::kValueWidth))
                line->setValueWidth(integer(wgt, FK::kValueWidth));
            if (has(wgt, FK::kAutoSizeText))
                line->setAutoSizeText(flag(wgt, FK::kAutoSizeText));
            return line;
        },
        [](const QWidget* widget, QVariantMap& wgt) {
            const auto* line = as<SummLine>(widget);
            wgt.insert(FK::kLocaleText, line->localeText());
            wgt.insert(FK::kCaptionWidth, line->captionWidth());
            wgt.insert(FK::kValueWidth, line->valueWidth());
            wgt.insert(FK::kAutoSizeText, line->autoSizeText());
        });

    add(
        "TextLabel",
        [](SessionManager* session, const QString& name, const QVariantMap& wgt) {
            auto* label = new TextLabel(session, name);
            readTexts(label, wgt);
            // Wrapping is fixed for this class and has no key, so it is set on each creation and
            // missing from the writer.
            label->label()->setWordWrap(true);
            readAlignment(label->label(), wgt);
            return label;
        },
        [](const QWidget* widget, QVariantMap& wgt) {
            const auto* label = as<TextLabel>(widget);
            wgt.insert(FK::kLocaleText, label->localeText());
            wgt.insert(FK::kAlignment, int(label->label()->alignment()));
        });

    add(
        "IniLabel",
        [](SessionManager* session, const QString& name, const QVariantMap& wgt) {
            auto* label = new IniLabel(session, name);
            if (has(wgt, FK::kHideIfZeroInputSumm))
                label->setHideIfZeroInputSumm(flag(wgt, FK::kHideIfZeroInputSumm));
            if (has(wgt, FK::kHideIfZeroPayboxCount))
                label->setHideIfZeroPayboxCount(flag(wgt, FK::kHideIfZeroPayboxCount));
            if (has(wgt, FK::kHideIfNullMinSumm))
                label->setHideIfNullMinSumm(flag(wgt, FK::kHideIfNullMinSumm));
            readAlignment(label->label(), wgt);
            label->label()->setWordWrap(true);
            // The texts follow the hide switches, the alignment and the wrapping, so that they
            // arrive at a label whose other keys are already applied.
            readTexts(label, wgt);
            return label;
        },
        [](const QWidget* widget, QVariantMap& wgt) {
            const auto* label = as<IniLabel>(widget);
            wgt.insert(FK::kLocaleText, label->localeText());
            wgt.insert(FK::kAlignment, int(label->label()->alignment()));
            wgt.insert(FK::kHideIfZeroInputSumm, label->hideIfZeroInputSumm());
            wgt.insert(FK::kHideIfZeroPayboxCount, label->hideIfZeroPayboxCount());
            wgt.insert(FK::kHideIfNullMinSumm, label->hideIfNullMinSumm());
        });

    // The settings travel as a nested object: PopupShowSettings is built from the map here, and
    // toVariantMap() gives the map back in the writer. The name reaches the popup through
    // create().
    add(
        "PopupWidget",
        [](SessionManager* session, const QString&, const QVariantMap& wgt) {
            auto* popup = new PopupWidget(session);
            if (has(wgt, FK::kFormProfileRef))
                popup->setFormProfileRef(text(wgt, FK::kFormProfileRef));
            if (has(wgt, FK::kScreenRef))
                popup->setScreenRef(text(wgt, FK::kScreenRef));
            if (has(wgt, FK::kShowSettings))
                popup->setShowSettings(PopupShowSettings(object(wgt, FK::kShowSettings)));
            if (has(wgt, FK::kWgtIndex))
                popup->setWgtIndex(integer(wgt, FK::kWgtIndex));
            return popup;
        },
        [](const QWidget* widget, QVariantMap& wgt) {
            const auto* popup = as<PopupWidget>(widget);
            wgt.insert(FK::kFormProfileRef, popup->formProfileRef());
            wgt.insert(FK::kScreenRef, popup->screenRef());
            wgt.insert(FK::kWgtIndex, popup->wgtIndex());
            wgt.insert(FK::kShowSettings, popup->showSettings().toVariantMap());
        });

    add(
        "BarcodeHandlerWidget",
        [](SessionManager* session, const QString&, const QVariantMap&) {
            return new BarcodeHandlerWidget(session);
        },
        noKeys);

    add(
        "LanguageButton",
        [](SessionManager* session, const QString& name, const QVariantMap& wgt) {
            auto* button = new LanguageButton(session, name);
            if (has(wgt, FK::kLocale))
                button->setLocale(text(wgt, FK::kLocale));
            return button;
        },
        [](const QWidget* widget, QVariantMap& wgt) {
            wgt.insert(FK::kLocale, as<LanguageButton>(widget)->locale());
        });

    add(
        "KeyboardDigital",
        [](SessionManager* session, const QString&, const QVariantMap&) {
            return new KeyboardDigital(session);
        },
        noKeys);

    add(
        "KeyboardFull",
        [](SessionManager* session, const QString&, const QVariantMap&) { return new KeyboardFull(session); },
        noKeys);

    // The switch for fitting the item texts is read here, but the fit waits for finish(), which
    // calls scaleItemsText() after the style is applied.
    add(
        "ProvidersTableWidget",
        [](SessionManager* session, const QString& name, const QVariantMap& wgt) {
            auto* table = new ProvidersTableWidget(session, name);
            if (has(wgt, FK::kKind))
                table->setKind(integer(wgt, FK::kKind));
            if (has(wgt, FK::kRowCount))
                table->setRowCount(integer(wgt, FK::kRowCount));
            if (has(wgt, FK::kColCount))
                table->setColCount(integer(wgt, FK::kColCount));
            if (has(wgt, FK::kAutoSizeText))
                table->setAutoSizeText(flag(wgt, FK::kAutoSizeText));
            if (has(wgt, FK::kShowText))
                table->setShowText(flag(wgt, FK::kShowText));
            if (has(wgt, FK::kKeepImageProportions))
                table->setKeepImageProportions(flag(wgt, FK::kKeepImageProportions));
            if (has(wgt, FK::kRelevanceFillItems))
                table->setRelevanceFillItems(
                    toIntList(FormValues::toList(wgt.value(FK::kRelevanceFillItems))));
            // Padding is kept in the form as one text: WidgetPadding parses it here, and
            // toString() gives it back in the writer.
            if (has(wgt, FK::kPadding))
                table->setPadding(WidgetPadding(text(wgt, FK::kPadding)));
            if (has(wgt, FK::kPaddingContent))
                table->setPaddingContent(WidgetPadding(text(wgt, FK::kPaddingContent)));
            return table;
        },
        [](const QWidget* widget, QVariantMap& wgt) {
            const auto* table = as<ProvidersTableWidget>(widget);
            wgt.insert(FK::kKind, table->kind());
            wgt.insert(FK::kRowCount, table->rowCount());
            wgt.insert(FK::kColCount, table->colCount());
            wgt.insert(FK::kAutoSizeText, table->autoSizeText());
            wgt.insert(FK::kShowText, table->showText());
            wgt.insert(FK::kKeepImageProportions, table->keepImageProportions());
            wgt.insert(FK::kRelevanceFillItems, toVariantList(table->relevanceFillItems()));
            wgt.insert(FK::kPadding, table->padding().toString());
            wgt.insert(FK::kPaddingContent, table->paddingContent().toString());
        });

    // The constructor gets a derived name, "boxInner" for "box", while create() gives the plain
    // "box" to the widget itself; the two stay distinct for style sheets and lookups.
    add(
        "GroupBox",
        [](SessionManager*, const QString& name, const QVariantMap&) {
            return new GroupBox(name + QStringLiteral("Inner"));
        },
        noKeys);

    add(
        "ScrollableList",
        [](SessionManager* session, const QString& name, const QVariantMap& wgt) {
            auto* list = new ScrollableList(session, name);
            if (has(wgt, FK::kRowOnPage))
                list->setRowOnPage(integer(wgt, FK::kRowOnPage));
            if (has(wgt, FK::kButtonsPercentSize))
                list->setButtonsPercentSize(integer(wgt, FK::kButtonsPercentSize));
            return list;
        },
        [](const QWidget* widget, QVariantMap& wgt) {
            const auto* list = as<ScrollableList>(widget);
            wgt.insert(FK::kRowOnPage, list->rowOnPage());
            wgt.insert(FK::kButtonsPercentSize, list->buttonsPercentSize());
        });

    // Reads the rows per page but no button size, unlike ScrollableList and ListWidget; a button
    // size in the form is ignored here.
    add(
        "PayPackTableWidget",
        [](SessionManager* session, const QString& name, const QVariantMap& wgt) {
            auto* table = new PayPackTableWidget(session, name);
            if (has(wgt, FK::kRowOnPage))
                table->setRowOnPage(integer(wgt, FK::kRowOnPage));
            return table;
        },
        [](const QWidget* widget, QVariantMap& wgt) {
            wgt.insert(FK::kRowOnPage, as<PayPackTableWidget>(widget)->rowOnPage());
        });

    add(
        "ListWidget",
        [](SessionManager* session, const QString& name, const QVariantMap& wgt) {
            auto* list = new ListWidget(session, name);
            if (has(wgt, FK::kRowOnPage))
                list->setRowOnPage(integer(wgt, FK::kRowOnPage));
            if (has(wgt, FK::kButtonsPercentSize))
                list->setButtonsPercentSize(integer(wgt, FK::kButtonsPercentSize));
            return list;
        },
        [](const QWidget* widget, QVariantMap& wgt) {
            const auto* list = as<ListWidget>(widget);
            wgt.insert(FK::kRowOnPage, list->rowOnPage());
            wgt.insert(FK::kButtonsPercentSize, list->buttonsPercentSize());
        });

    add(
        "DateChooseWidget",
        [](SessionManager*, const QString& name, const QVariantMap&) { return new DateChooseWidget(name); },
        noKeys);

    add(
        "TextBrowser",
        [](SessionManager* session, const QString& name, const QVariantMap& wgt) {
            auto* browser = new TextBrowser(session, name);
            if (has(wgt, FK::kButtonsPercentSize))
                browser->setButtonsPercentSize(integer(wgt, FK::kButtonsPercentSize));
            return browser;
        },
        [](const QWidget* widget, QVariantMap& wgt) {
            wgt.insert(FK::kButtonsPercentSize, as<TextBrowser>(widget)->buttonsPercentSize());
        });

    return entries;
}

const QList<ClassEntry>& classTable()
{
    // Built by the first caller, and C++ lets other threads wait until that is done. The list is
    // const afterwards, so references to entries and their positions stay valid until the program
    // ends.
    static const QList<ClassEntry> table = buildTable();
    return table;
}

const QHash<QString, int>& classIndex()
{
    // Maps a name to its position and not to a copy of the entry, so the creators and writers
    // exist once. Calling classTable() inside makes sure that the table is built first.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> byName;
        const QList<ClassEntry>& table = classTable();
        for (int i = 0; i < table.size(); ++i)
            byName.insert(table.at(i).name, i);
        return byName;
    }();
    return index;
}

}  // namespace

namespace {

// The classes of the form table that derive from BaseTextScaleWidget.
bool scalesText(const QString& className)
{
    // Must be kept in step with the table: create() has to know before the widget exists whether
    // its fit is to be deferred, when no cast can tell yet. finish() and write() look at the
    // object itself and do not use this list.
    static const QSet<QString> classes{QStringLiteral("DigitalKeyboardButton"),
                                       QStringLiteral("InformationTabButton"),
                                       QStringLiteral("FullKeyboardButton"),
                                       QStringLiteral("DateTimeEdit"),
                                       QStringLiteral("PushButton"),
                                       QStringLiteral("LinkButton"),
                                       QStringLiteral("ProviderSearchButton"),
                                       QStringLiteral("ParameterLineEdit"),
                                       QStringLiteral("LineEdit"),
                                       QStringLiteral("TextLabel"),
                                       QStringLiteral("IniLabel")};
    return classes.contains(className);
}

}  // namespace

// Null for a class name that is not in the table. The creators hand over no parent of their own
// choice, so the caller has to give the widget a parent or delete it. The widget is not ready
// until finish() has run: the style and the text fitting switch are still missing.
QWidget* WidgetFactory::create(SessionManager* session, const QVariantMap& wgt)
{
    const QString className = text(wgt, FK::kClassName);
    const auto found = classIndex().constFind(className);
    // Left before a fit is deferred, so an unknown class cannot leave a deferral behind.
    if (found == classIndex().constEnd())
        return nullptr;
    const QString name = text(wgt, FK::kObjectName);
    // A text-scaling widget fits its text once, when its keys and name are all applied
    // (finish(), or where a form places it), rather than on every key that sets a text.
    if (scalesText(className))
        BaseTextScaleWidget::deferNextFit();
    // The creator may give the widget or its children names of its own; the object name of the
    // form is set after it and so has the last word.
    QWidget* widget = classTable().at(found.value()).create(session, name, wgt);
    // Called for each class, deferred or not: the request is static and meant for this one widget,
    // so it must not last until the next one is built.
    BaseTextScaleWidget::cancelDeferredFit();
    if (widget)
        widget->setObjectName(name);
    return widget;
}

// Second half of make(). Three cases: a widget that does not scale text is styled; one that does,
// with fitNow set or fitting switched off, is styled and then scaled; one that is to be fitted
// when placed is left deferred and unstyled. wgt has to be the map that create() was given, as the
// fitting switch is read from it.
void WidgetFactory::finish(SessionManager* session, QWidget* widget, const QVariantMap& wgt, bool fitNow)
{
    auto* scaling = dynamic_cast<BaseTextScaleWidget*>(widget);
    // Applied first, since the condition below asks autoSizeText(): with fitNow false, a form that
    // sets the switch to false still gets its style here, and one that sets it to true waits.
    if (scaling && has(wgt, FK::kAutoSizeText))
        scaling->setAutoSizeText(flag(wgt, FK::kAutoSizeText));
    // A widget whose text is fitted where a form places it gets the skin's style from that
    // fit (create() deferred it); every other widget gets it now, before its text is fitted.
    if (!scaling || fitNow || !scaling->autoSizeText()) {
        // The deferral from create() is lifted before scaleText() is called. The style goes in
        // between, because its sheet can change the font and the space that the fit has to work
        // with.
        if (scaling)
            scaling->resumeFit();
        applyStyle(session, widget);
        if (scaling)
            scaling->scaleText(session);
    }
    // Not tied to fitNow: tables and sum lines have their own fit and are scaled here even when
    // the caller asked for a later one.
    if (auto* table = qobject_cast<ProvidersTableWidget*>(widget))
        table->scaleItemsText();
    if (auto* line = qobject_cast<SummLine*>(widget))
        line->scaleText();
}

// The flag is turned round on its way to finish(): fitWhenPlaced true means fitNow false. With an
// unknown class nothing is finished and null is returned, so callers have to test the result.
QWidget* WidgetFactory::make(SessionManager* session, const QVariantMap& wgt, bool fitWhenPlaced)
{
    QWidget* widget = create(session, wgt);
    if (widget)
        finish(session, widget, wgt, !fitWhenPlaced);
    return widget;
}

// Inverse of make(). A null widget gives an empty map; a widget whose class is not in the table
// still gives its class and object name, and create() would return null for such a map.
QVariantMap WidgetFactory::write(const QWidget* widget)
{
    QVariantMap wgt;
    if (!widget)
        return wgt;
    const QString className = kioskClassName(widget);
    wgt.insert(FK::kClassName, className);
    wgt.insert(FK::kObjectName, widget->objectName());
    const auto found = classIndex().constFind(className);
    // The writer adds to the map that already holds the class and the object name, so it must not
    // use those two keys for anything else.
    if (found != classIndex().constEnd())
        classTable().at(found.value()).write(widget, wgt);
    // Stored here once for the whole family, matching finish(). SummLine and ProvidersTableWidget
    // write the same key in their own entries.
    if (const auto* scaling = dynamic_cast<const BaseTextScaleWidget*>(widget))
        wgt.insert(FK::kAutoSizeText, scaling->autoSizeText());
    return wgt;
}

// Does nothing without a session, a current theme or a widget, so forms can be built without a
// skin. An empty sheet leaves the widget's present one in place.
void WidgetFactory::applyStyle(SessionManager* session, QWidget* widget)
{
    TerminalTheme* theme = session ? session->currentTheme() : nullptr;
    if (!theme || !widget)
        return;
    // A widget that fits its text keeps the font its fit chose.
    const auto* scaling = dynamic_cast<const BaseTextScaleWidget*>(widget);
    // nullopt stands for a widget that does not fit its text, so no fitted font enters its sheet.
    // session can be used here because a theme was found through it.
    const QString sheet = theme->placedStyleSheet(session->isFormViewerRun(), widget,
                                                  scaling ? scaling->fittedFont() : std::nullopt);
    // Setting a sheet makes Qt work out the style of the widget and its children again, even for
    // an equal text; the comparison spares that on repeated calls.
    if (!sheet.isEmpty() && widget->styleSheet() != sheet) {
        // Polished before its sheet comes, a widget and its children are matched against the
        // sheet less often than when the sheet waits for the first polish (a skinned load of
        // the plug-in's date form runs about 4 % fewer instructions); the look is the same.
        widget->ensurePolished();
        widget->setStyleSheet(sheet);
    }
}

// Names in table order, including the build dependent ones only where this build has them.
QStringList WidgetFactory::classNames()
{
    QStringList names;
    for (const ClassEntry& entry : classTable())
        names.append(entry.name);
    return names;
}

bool WidgetFactory::isFormClass(const QString& className)
{
    // Asks the same hash as create(), so a name accepted here is one that create() finds an entry
    // for.
    return classIndex().contains(className);
}

PELMARK_END_NAMESPACE
