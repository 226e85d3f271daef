// The skin's JSON files: the same bytes as "styles", "style" (the old format), "textureInfo"
// and "animationReferences" of a skin folder, loaded as a skin.
// Properties: every texture part that was kept has a rectangle that QRect holds (its width
// and height are the part's) and plain file names; a file that did not parse or read is
// never written over by a save (its bytes stay on disk); a file that did parse is saved,
// and what is saved reads back to the same content (a second save writes the same bytes).

#include "filesafety.h"
#include "fuzzsupport.h"
#include "skinfilekeys.h"
#include "terminaltheme.h"

#include <QDir>
#include <QLabel>

namespace {

using FileSafety::JsonDocumentFile;

bool failsToParse(const QString& path, JsonDocumentFile::ReadOptions options)
{
    const JsonDocumentFile::Result result = JsonDocumentFile::read(path, nullptr, options);
    return result == JsonDocumentFile::Result::Broken || result == JsonDocumentFile::Result::Unreadable;
}

void checkTextures(const TextureInfo& info)
{
    for (auto it = info.files().cbegin(); it != info.files().cend(); ++it) {
        FUZZ_CHECK(it.key().isEmpty() || FileSafety::isPlainFileName(it.key()));
        for (const TexturePart& part : it.value().parts()) {
            FUZZ_CHECK(part.file().isEmpty() || FileSafety::isPlainFileName(part.file()));
            const QRect rect = part.rect();
            FUZZ_CHECK(rect.width() == part.w() && rect.height() == part.h());
            FUZZ_CHECK(rect.x() == part.x() && rect.y() == part.y());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::init(argc, argv, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace Keys = SkinFileKeys;
    const QString folder = FuzzSupport::freshScratchFolder();
    const QByteArray input = FuzzSupport::bytes(data, size);
    const QString styles = folder + QLatin1Char('/') + Keys::kStylesFile;
    const QString textures = folder + QLatin1Char('/') + Keys::kTextureInfoFile;
    const QString animations = folder + QLatin1Char('/') + Keys::kAnimationReferencesFile;
    for (const QString& path :
         {styles, textures, animations, folder + QLatin1Char('/') + Keys::kOldStyleFile})
        FuzzSupport::writeFile(path, input);
    const bool stylesBroken = failsToParse(styles, JsonDocumentFile::CutAtNul);
    const bool othersBroken = failsToParse(textures, JsonDocumentFile::NoReadOptions);

    {
        TerminalTheme theme;
        const bool loaded = theme.load(folder + QStringLiteral("/skin.qrc"));
        FUZZ_CHECK(loaded == !(stylesBroken || othersBroken));
        checkTextures(theme.textureInfo());
        FUZZ_CHECK(theme.textureInfo().files().isEmpty() || !othersBroken);

        FUZZ_CHECK(theme.save() == !stylesBroken);
        FUZZ_CHECK(theme.textureInfo().save() == !othersBroken);
        QLabel label;
        label.setObjectName(QStringLiteral("label"));
        theme.animationReferences().setWidgetAnimations(QStringLiteral("label/QLabel"), {AnimationRef(1, 3)});
        FUZZ_CHECK(theme.animationReferences().save() == !othersBroken);
        if (stylesBroken)
            FUZZ_CHECK(FuzzSupport::readFile(styles) == input);
        if (othersBroken) {
            FUZZ_CHECK(FuzzSupport::readFile(textures) == input);
            FUZZ_CHECK(FuzzSupport::readFile(animations) == input);
        }
    }
    if (stylesBroken || othersBroken)
        return 0;

    // What was saved reads back to the same content.
    const QByteArray savedStyles = FuzzSupport::readFile(styles);
    const QByteArray savedTextures = FuzzSupport::readFile(textures);
    const QByteArray savedAnimations = FuzzSupport::readFile(animations);
    TerminalTheme again;
    FUZZ_CHECK(again.load(folder + QStringLiteral("/skin.qrc")));
    checkTextures(again.textureInfo());
    FUZZ_CHECK(again.animationReferences().widgetAnimations(QStringLiteral("label/QLabel")).size() == 1);
    FUZZ_CHECK(again.save());
    FUZZ_CHECK(again.textureInfo().save());
    FUZZ_CHECK(again.animationReferences().save());
    FUZZ_CHECK(FuzzSupport::readFile(styles) == savedStyles);
    FUZZ_CHECK(FuzzSupport::readFile(textures) == savedTextures);
    FUZZ_CHECK(FuzzSupport::readFile(animations) == savedAnimations);
    return 0;
}
