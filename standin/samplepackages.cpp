/*
 * Makes sample project and skin packages and short WAV tones in memory, with an index choosing the
 * variant. The JSON builders nest: locale texts go into labels and buttons, these into widget
 * records, and a list of records into a form, whose bytes become one screen file. The public
 * package functions pair such bytes with file names and pass them to pack, which writes them to a
 * temporary folder, zips them and reads the archive back. If packing fails, a warning is logged
 * and the result is an empty array, so callers have to test for that. Tones are computed directly
 * and need no files.
 */
#include "samplepackages.h"

#include "ziparchive.h"

#include <QBuffer>
#include <QColor>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>

namespace SamplePackages {

namespace {

// Used for columns and rows alike. The coordinates in the forms below are grid lines from 0 to 50,
// so a widget from 0 to 50 spans the whole width; a new value here would not rescale them.
constexpr int kGridSize = 50;

// The two keys are the locales that projectFile lists in activeTranslationLocales; a further
// locale has to be added in both places.
QJsonObject texts(const QString& russian, const QString& english)
{
    return QJsonObject{{QStringLiteral("ru_RU"), russian}, {QStringLiteral("en_US"), english}};
}

// One widget record of a form over grid columns x .. x1 and rows y .. y1.
QJsonObject widget(const char* className, const char* objectName, int x, int y, int x1, int y1,
                   QJsonObject wgt = QJsonObject())
{
    // wgt is a copy, so the caller's object is untouched. insert replaces, so the two name
    // arguments win over equal keys in wgt.
    wgt.insert(QStringLiteral("className"), QLatin1String(className));
    wgt.insert(QStringLiteral("objectName"), QLatin1String(objectName));
    return QJsonObject{{QStringLiteral("position"),
                        QJsonObject{{QStringLiteral("x"), x},
                                    {QStringLiteral("y"), y},
                                    {QStringLiteral("x1"), x1},
                                    {QStringLiteral("y1"), y1},
                                    {QStringLiteral("z"), 0}}},
                       {QStringLiteral("required"), false},
                       {QStringLiteral("wgt"), wgt}};
}

QJsonObject label(const char* objectName, int x, int y, int x1, int y1, const QString& russian,
                  const QString& english)
{
    // JSON has no enumerations, so the alignment is stored as Qt's number: AlignCenter is 0x80
    // plus 0x04, that is 132.
    return widget("TextLabel", objectName, x, y, x1, y1,
                  {{QStringLiteral("localeText"), texts(russian, english)},
                   {QStringLiteral("alignment"), int(Qt::AlignCenter)}});
}

QJsonObject button(const char* objectName, int x, int y, int x1, int y1, const QString& russian,
                   const QString& english)
{
    return widget(
        "PushButton", objectName, x, y, x1, y1,
        {{QStringLiteral("localeText"), texts(russian, english)}, {QStringLiteral("showText"), true}});
}

// Empty subclassId and properties are still written, so each screen file has the same set of keys.
// toJson produces UTF-8, which carries the Russian texts.
QByteArray form(const char* viewId, const QJsonArray& widgets)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("gridCols"), kGridSize},
                                     {QStringLiteral("gridRows"), kGridSize},
                                     {QStringLiteral("viewId"), QLatin1String(viewId)},
                                     {QStringLiteral("subclassId"), QString()},
                                     {QStringLiteral("properties"), QJsonObject()},
                                     {QStringLiteral("widgets"), widgets}})
        .toJson();
}

// The index counts from 0 and the header from 1, so index 0 reads "sample project 1". It changes
// nothing else on the screen.
QByteArray providersForm(int index, const QStringList& soundUids)
{
    QJsonArray widgets{
        label("lblProvidersWidgetHeader", 1, 1, 49, 6, QStringLiteral("Выберите услугу %1").arg(index + 1),
              QStringLiteral("Choose a service (sample project %1)").arg(index + 1)),
        widget(
            "ProvidersTableWidget", "providerWidget1", 1, 7, 49, 43,
            {{QStringLiteral("rowCount"), 3}, {QStringLiteral("colCount"), 4}, {QStringLiteral("kind"), 0}}),
        button("btnProvidersWidgetPrev", 1, 44, 9, 49, QStringLiteral("Назад"), QStringLiteral("Back")),
        button("btnProvidersWidgetMainPage", 31, 44, 40, 49, QStringLiteral("На главную"),
               QStringLiteral("Main page")),
        button("btnProvidersWidgetNext", 41, 44, 49, 49, QStringLiteral("Далее"), QStringLiteral("Next")),
    };
    // The sound players stack downwards in columns 47 to 49, two rows each: the first takes rows 1
    // to 3, the second 3 to 5. The 24th ends at row 49, the last that fits the grid.
    int row = 1;
    for (const QString& uid : soundUids) {
        // The identifier goes in as both uid and file. projectFile lists the same identifiers as
        // server file references, so both must be given one list.
        widgets.append(widget("SoundFilePlayer", "soundFilePlayer", 47, row, 49, row + 2,
                              {{QStringLiteral("uid"), uid}, {QStringLiteral("file"), uid}}));
        row += 2;
    }
    return form("providersView", widgets);
}

// The two keyboards share their place: the digital one, columns 18 to 33 and rows 19 to 43, lies
// wholly inside the full one. Moving one means checking the other.
QByteArray parametersForm()
{
    return form(
        "providerParametersView",
        {
            label("lblProviderParametersProvider", 1, 0, 49, 5, QStringLiteral("Поставщик"),
                  QStringLiteral("Provider")),
            label("lblProviderParametersParameter", 0, 5, 50, 8, QStringLiteral("Параметр"),
                  QStringLiteral("Parameter")),
            widget("ParameterLineEdit", "leProviderParameters_provider_parameters_form_1", 15, 10, 48, 16),
            widget("KeyboardDigital", "dkbProviderParameters", 18, 19, 33, 43),
            widget("KeyboardFull", "fkbProviderParameters", 0, 18, 50, 44),
            button("btnProviderParametersBack", 1, 44, 8, 49, QStringLiteral("Назад"),
                   QStringLiteral("Back")),
            button("btnProviderParametersPrev", 19, 44, 29, 49, QStringLiteral("Предыдущий"),
                   QStringLiteral("Previous")),
            button("btnProviderParametersNext", 30, 44, 40, 49, QStringLiteral("Далее"),
                   QStringLiteral("Next")),
            button("btnProviderParametersPay", 40, 44, 49, 49, QStringLiteral("Оплатить"),
                   QStringLiteral("Pay")),
        });
}

// The keyboard reaches down to row 48 between the two buttons, which end at column 10 and start at
// column 40; widening either side soon makes them overlap.
QByteArray inputSummForm()
{
    return form(
        "inputSummView",
        {
            label("inputSummHeaderLabel1", 15, 3, 48, 9, QStringLiteral("Внесите сумму"),
                  QStringLiteral("Enter the sum")),
            widget("ParameterLineEdit", "inputSummLineEdit", 1, 27, 13, 33),
            label("inputSummCommissionLabel", 1, 34, 22, 39, QStringLiteral("Комиссия"),
                  QStringLiteral("Commission")),
            widget("KeyboardDigital", "inputSummDgtKeyboard", 24, 23, 39, 48),
            button("inputSummButtonCancel", 1, 42, 10, 49, QStringLiteral("Отмена"),
                   QStringLiteral("Cancel")),
            button("inputSummButtonOk", 40, 42, 49, 49, QStringLiteral("Готово"), QStringLiteral("Done")),
        });
}

// The box from column 5 to 45 and row 10 to 40 encloses the label and the button. All have z 0, so
// their relation rests on the coordinates alone.
QByteArray messageForm()
{
    return form(
        "messagesView",
        {
            widget("GroupBox", "messageBorderBox", 5, 10, 45, 40),
            label("lblMessageBoxMessage", 7, 12, 43, 30, QStringLiteral("Текст сообщения"),
                  QStringLiteral("Message text")),
            button("btnMessagesBoxOk", 20, 32, 30, 38, QStringLiteral("Хорошо"), QStringLiteral("Ok")),
        });
}

// The other screens the kiosk cannot do without; the designer adds the rest when it opens
// the project.
QByteArray providersSearchForm()
{
    return form("providersSearchView",
                {
                    label("providersSearchViewHeaderLabel", 1, 1, 49, 6, QStringLiteral("Поиск поставщика"),
                          QStringLiteral("Provider search")),
                    widget("LineEdit", "providersSearchViewLineEdit", 5, 8, 45, 13),
                    widget("ProvidersTableWidget", "providersSearchViewResultTable", 1, 14, 49, 24,
                           {{QStringLiteral("rowCount"), 1}, {QStringLiteral("colCount"), 4}}),
                    widget("KeyboardFull", "providersSearchViewKeyboard", 0, 25, 50, 43),
                    button("btnProvidersSearchWidgetButtonClose", 1, 44, 9, 49, QStringLiteral("Назад"),
                           QStringLiteral("Back")),
                });
}

// Rows 11 to 36 stay free between the number and the status line.
QByteArray paymentForm()
{
    return form(
        "paymentView",
        {
            label("lbPaymentWidgetHeader", 1, 1, 49, 6, QStringLiteral("Внесите деньги"),
                  QStringLiteral("Insert the money")),
            label("lbPaymentCode", 1, 7, 49, 11, QStringLiteral("Номер"), QStringLiteral("Number")),
            label("lbPaymentStatus", 1, 36, 49, 41, QStringLiteral("Ожидание денег..."),
                  QStringLiteral("Waiting for the money...")),
            button("btnPaymentBack", 1, 44, 9, 49, QStringLiteral("Назад"), QStringLiteral("Back")),
            button("btnPaymentPay", 40, 44, 49, 49, QStringLiteral("Оплатить"), QStringLiteral("Pay")),
        });
}

// Uses the same box and text rectangle as messageForm, with room below the text for two buttons
// instead of one.
QByteArray changeProviderForm()
{
    return form("changeProviderView",
                {
                    widget("GroupBox", "changeProviderBox", 5, 10, 45, 40),
                    label("lblChangeProvider", 7, 12, 43, 30, QStringLiteral("Выберите поставщика"),
                          QStringLiteral("Choose the provider")),
                    button("btnChangeProviderCancel", 8, 32, 20, 38, QStringLiteral("Отмена"),
                           QStringLiteral("Cancel")),
                    button("btnChangeProviderOk", 30, 32, 42, 38, QStringLiteral("Продолжить"),
                           QStringLiteral("Continue")),
                });
}

QByteArray checksForm()
{
    return form("checksView",
                {
                    widget("TextBrowser", "checksViewTextBrowser", 10, 2, 40, 40),
                    label("checksViewStatusLabel", 10, 41, 40, 44, QStringLiteral("Печать чека"),
                          QStringLiteral("Printing the receipt")),
                    button("checksViewCloseButton", 40, 44, 49, 49, QStringLiteral("Закрыть"),
                           QStringLiteral("Close")),
                });
}

QByteArray onlineCheckForm()
{
    return form("onlineCheckView",
                {
                    label("onlineCheckViewHeaderLabel", 1, 1, 49, 6, QStringLiteral("Проверка платежа"),
                          QStringLiteral("Checking the payment")),
                    label("onlineCheckViewResultLabel", 5, 15, 45, 30, QStringLiteral("Результат"),
                          QStringLiteral("Result")),
                    button("onlineCheckViewNextButton", 40, 44, 49, 49, QStringLiteral("Далее"),
                           QStringLiteral("Next")),
                });
}

QByteArray projectFile(const QStringList& soundUids, const QString& profileUid, qint64 profileId)
{
    // Each sound is entered with a count of 1. A QJsonObject holds a key once, so a repeated
    // identifier still gives one entry.
    QJsonObject references;
    for (const QString& uid : soundUids)
        references.insert(uid, 1);
    // The locale list is one string joined by "@@@". The numeric profile id is written only with a
    // profile uid; with an empty uid it is 0, whatever profileId was passed.
    const QJsonObject settings{
        {QStringLiteral("lastLocale"), QStringLiteral("ru_RU")},
        {QStringLiteral("activeTranslationLocales"), QStringLiteral("ru_RU@@@en_US")},
        {QStringLiteral("bindedFormProfileId"), profileUid},
        {QStringLiteral("bindedFormProfileRealId"), profileUid.isEmpty() ? 0 : profileId},
        {QStringLiteral("customRootScreen"), false},
        {QStringLiteral("customGroupScreens"), QJsonArray()},
        {QStringLiteral("customSubprofileScreens"), QJsonArray()},
    };
    // The sections without content are written as empty objects, so a reader finds each key.
    return QJsonDocument(QJsonObject{{QStringLiteral("mainforms"), QJsonObject()},
                                     {QStringLiteral("customForms"), QJsonObject()},
                                     {QStringLiteral("providerQuickSearch"), QJsonObject()},
                                     {QStringLiteral("popupList"), QJsonObject()},
                                     {QStringLiteral("customDkb"), QJsonObject()},
                                     {QStringLiteral("customFkb"), QJsonObject()},
                                     {QStringLiteral("serverFileReferences"), references},
                                     {QStringLiteral("settings"), settings}})
        .toJson();
}

// The radius also decides the border: 0 gives width 0 and style 0, while 12 gives width 2 and
// style 1. In the same way bgstratch is true only when an image is named.
QJsonObject style(const QString& background, const QString& color, const QString& font, int radius = 0,
                  const QString& image = QString())
{
    return QJsonObject{
        {QStringLiteral("objectClassName"), QString()},
        {QStringLiteral("bgcolor"), background},
        {QStringLiteral("bgimage"), image},
        {QStringLiteral("bgstratch"), !image.isEmpty()},
        {QStringLiteral("bgrepeat"), false},
        {QStringLiteral("bgalignment"), int(Qt::AlignCenter)},
        {QStringLiteral("color"), color},
        {QStringLiteral("border"),
         QJsonObject{{QStringLiteral("width"), radius > 0 ? 2 : 0},
                     {QStringLiteral("style"), radius > 0 ? 1 : 0},
                     {QStringLiteral("radius"), radius},
                     {QStringLiteral("color"), QStringLiteral("#1d3557")}}},
        {QStringLiteral("font"), font},
    };
}

// The colours of the skins, one set per index.
struct SkinColours
{
    // Also the upper colour of the gradient in backgroundImage.
    const char* background;
    // The accent: it fills the buttons and colours the text of the keyboards.
    const char* button;
    const char* text;
};

// The lookups take the index modulo the size of this table, so a new row is picked up without
// another change.
constexpr SkinColours kSkinColours[] = {
    {"#e9f1f7", "#2a6f97", "#102a43"},
    {"#fdf0e6", "#b5541b", "#3b1f0e"},
};

QByteArray skinStyles(int index)
{
    // With two rows, index 0 takes the first, 1 the second and 2 the first again. sizeof makes the
    // arithmetic unsigned, so even a negative index stays inside the table.
    const SkinColours& colours = kSkinColours[index % (sizeof(kSkinColours) / sizeof(kSkinColours[0]))];
    const QString background = QLatin1String(colours.background);
    const QString accent = QLatin1String(colours.button);
    const QString text = QLatin1String(colours.text);
    const QString font = QStringLiteral("DejaVu Sans,20,-1,5,50,0,0,0,0,0");
    // The picture is named without its folder here, while skinPackage stores it as
    // images/background.png; rename both together.
    const QJsonObject main{
        {QStringLiteral("Backgrounds"), style(background, text, font, 0, QStringLiteral("background.png"))},
        {QStringLiteral("Buttons"), style(accent, QStringLiteral("#ffffff"), font, 12)},
        {QStringLiteral("Labels"),
         style(QString(), text, QStringLiteral("DejaVu Sans,26,-1,5,75,0,0,0,0,0"))},
        {QStringLiteral("InputFields"), style(QStringLiteral("#ffffff"), text, font, 6)},
        {QStringLiteral("Keyboards"), style(QString(), accent, font)},
        {QStringLiteral("ProviderTables"), style(QString(), text, font)},
        {QStringLiteral("Containers"), style(QStringLiteral("#ffffff"), text, font, 8)},
    };
    // The part before "/@/" repeats a key of the main styles. These colours are fixed, so the Next
    // and Back buttons look the same in each skin.
    const QJsonObject sub{
        {QStringLiteral("Buttons/@/Next"),
         style(QStringLiteral("#2d6a4f"), QStringLiteral("#ffffff"), font, 12)},
        {QStringLiteral("Buttons/@/Back"),
         style(QStringLiteral("#6c757d"), QStringLiteral("#ffffff"), font, 12)},
    };
    return QJsonDocument(QJsonObject{{QStringLiteral("mainStyles"), main},
                                     {QStringLiteral("subStyles"), sub},
                                     {QStringLiteral("customStyles"), QJsonObject()},
                                     {QStringLiteral("widgetCustomStyles"), QJsonObject()}})
        .toJson();
}

QByteArray backgroundImage(int index)
{
    const SkinColours& colours = kSkinColours[index % (sizeof(kSkinColours) / sizeof(kSkinColours[0]))];
    // A new QImage holds undefined pixels; the gradient fill below covers the whole rectangle, so
    // none of them remain.
    QImage image(256, 192, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, image.height());
    gradient.setColorAt(0, QColor(QLatin1String(colours.background)));
    // darker(115) divides the brightness by 1.15: the first skin's 247 becomes about 215 at the
    // lower edge.
    gradient.setColorAt(1, QColor(QLatin1String(colours.background)).darker(115));
    painter.fillRect(image.rect(), gradient);
    // Releases the image before it is saved; a QImage should not be read while a painter is still
    // active on it.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The two listed files are the empty ones that skinPackage adds. The names here and there have to
// agree, or the collection points to a file the package lacks.
const char kResourceCollection[] = "<!DOCTYPE RCC>\n<RCC>\n    <qresource prefix=\"/\">\n"
                                   "        <file>gradients</file>\n        <file>style</file>\n"
                                   "    </qresource>\n</RCC>\n";

// A short write counts as failure. Empty content passes, since 0 bytes written equals size 0, and
// still creates the file, which skinPackage needs for its empty entries.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Packs the files (path below the folder, content) into an archive: top-level files at
// the root, the files of a sub-folder under the folder's name.
QByteArray pack(const QList<QPair<QString, QByteArray>>& files, const QString& what)
{
    // The folder and all in it are deleted when this object goes out of scope, so the archive has
    // to be read into memory before the return.
    QTemporaryDir work;
    if (!work.isValid()) {
        qWarning() << "The sample" << what << "package has no folder to be made in";
        return QByteArray();
    }
    // The content has a folder of its own, so the archive lies beside the packed files and not
    // among them.
    const QString content = work.filePath(QStringLiteral("content"));
    QStringList topFiles;
    QStringList folders;
    for (const auto& file : files) {
        if (!writeFile(content + QLatin1Char('/') + file.first, file.second)) {
            qWarning() << "The sample" << what << "file" << file.first << "could not be written";
            return QByteArray();
        }
        // "images/background.png" gives "images"; a name without a slash comes back whole.
        const QString top = file.first.section(QLatin1Char('/'), 0, 0);
        QStringList& names = file.first.contains(QLatin1Char('/')) ? folders : topFiles;
        // A folder is noted once however many files it holds, because addDirectory is given the
        // folder and not its files.
        if (!names.contains(top))
            names << top;
    }
    const QString archive = work.filePath(QStringLiteral("package.zip"));
    Zip zip;
    // Each later step runs only while packed is true, so the first failure skips the rest,
    // closeArchive included.
    bool packed = zip.createArchive(archive) == Zip::Ok;
    for (const QString& name : qAsConst(topFiles))
        packed = packed && zip.addFile(content + QLatin1Char('/') + name) == Zip::Ok;
    for (const QString& name : qAsConst(folders))
        packed = packed && zip.addDirectory(content + QLatin1Char('/') + name) == Zip::Ok;
    // The directory of a zip file stands at its end, so the archive has to be closed before it is
    // read back.
    packed = packed && zip.closeArchive() == Zip::Ok;
    QFile result(archive);
    if (!packed || !result.open(QIODevice::ReadOnly)) {
        qWarning() << "The sample" << what << "package could not be packed:" << zip.errorString();
        return QByteArray();
    }
    return result.readAll();
}

// Writes the lowest byte first: 8000 is 0x1F40 and becomes 40 1F 00 00 in four bytes. bytes may be
// at most 4, as shifting a 32-bit value by 32 or more is undefined.
void appendLittleEndian(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xff);
}

}  // namespace

// One sound list feeds both the project file and the players of the providers screen, which keeps
// them in step. An empty profileUid makes a project bound to no profile.
QByteArray projectPackage(int index, const QStringList& soundUids, const QString& profileUid,
                          qint64 profileId)
{
    return pack(
        {
            {QLatin1String(kProjectFileName), projectFile(soundUids, profileUid, profileId)},
            {QStringLiteral("providers_form.pmf"), providersForm(index, soundUids)},
            {QStringLiteral("provider_parameters_form.pmf"), parametersForm()},
            {QStringLiteral("inputSummView.pmf"), inputSummForm()},
            {QStringLiteral("message_form.pmf"), messageForm()},
            {QStringLiteral("providers_search_form.pmf"), providersSearchForm()},
            {QStringLiteral("payment_form.pmf"), paymentForm()},
            {QStringLiteral("changeProvider.pmf"), changeProviderForm()},
            {QStringLiteral("checksView.pmf"), checksForm()},
            {QStringLiteral("onlineCheckView.pmf"), onlineCheckForm()},
        },
        QStringLiteral("project"));
}

// The collection, the styles and the two empty files go to the archive's root, the picture into
// its images folder. The index picks the colours of both styles and picture, so the two match.
QByteArray skinPackage(int index)
{
    return pack(
        {
            {QLatin1String(kSkinFileName), QByteArray(kResourceCollection)},
            {QStringLiteral("styles"), skinStyles(index)},
            {QStringLiteral("gradients"), QByteArray()},
            {QStringLiteral("style"), QByteArray()},
            {QStringLiteral("images/background.png"), backgroundImage(index)},
        },
        QStringLiteral("skin"));
}

QByteArray wavSound(int index)
{
    constexpr quint32 kRate = 8000;
    // A quarter of a second: 2000 samples of two bytes, so 4000 data bytes and a file of 4044 with
    // the header.
    constexpr quint32 kSamples = kRate / 4;
    constexpr quint32 kDataBytes = kSamples * 2;
    // Each index step is a semitone: 0 gives 440 Hz and 12 gives 880 Hz. From index 39 the tone
    // passes 4000 Hz, half the sampling rate, and would be heard as a lower one.
    const double frequency = 440.0 * std::pow(2.0, index / 12.0);
    QByteArray wav;
    wav.reserve(int(44 + kDataBytes));
    wav += "RIFF";
    // The RIFF size leaves out its own tag and size field, 8 bytes: 44 - 8 = 36 bytes of header
    // plus the data.
    appendLittleEndian(wav, 36 + kDataBytes, 4);
    // Chunk tags are four characters long, so the space after "fmt" belongs to the tag.
    wav += "WAVEfmt ";
    appendLittleEndian(wav, 16, 4);  // size of the format chunk
    appendLittleEndian(wav, 1, 2);  // PCM
    appendLittleEndian(wav, 1, 2);  // mono
    appendLittleEndian(wav, kRate, 4);
    appendLittleEndian(wav, kRate * 2, 4);  // bytes per second
    appendLittleEndian(wav, 2, 2);  // bytes per frame
    appendLittleEndian(wav, 16, 2);  // bits per sample
    wav += "data";
    appendLittleEndian(wav, kDataBytes, 4);
    for (quint32 i = 0; i < kSamples; ++i) {
        // The peak of 12000 stays well inside the 16-bit limit of 32767, so the cast below cannot
        // overflow.
        const double value = std::sin(2.0 * M_PI * frequency * i / kRate) * 12000.0;
        // The cast through qint16 and the mask keep the two's complement form of negative samples:
        // -1 becomes 0xFFFF and is written as FF FF.
        appendLittleEndian(wav, quint32(qint16(std::lround(value))) & 0xffff, 2);
    }
    return wav;
}

}  // namespace SamplePackages
