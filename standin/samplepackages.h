#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The real files behind the stand-in's sample lists, made with the zip layer that the
// designer unpacks with: a screens package of a small form project, a skin package with
// styles and an image, and a short WAV sound. The same index gives the same content
// within a process (zip entries carry the time they were packed).
namespace SamplePackages {

// The project file "projectFile.pmfpro" and the screens the designer does not add when it
// opens a project (providers, provider input, sum input, message, provider search, payment,
// provider change, receipt, online check), each with a few widgets; the providers screen plays the sounds of
// the uids, which the project file counts as server file references. The project is bound to the form profile
// of the local uid and id (none when the uid is empty). Empty when packing failed.
QByteArray projectPackage(int index, const QStringList& soundUids, const QString& profileUid,
                          qint64 profileId);
// "skin.qrc", its "styles" (backgrounds, buttons, labels, input fields, keyboards,
// provider tables), the empty "gradients" and "style" and "images/background.png".
// Empty when packing failed.
QByteArray skinPackage(int index);
// A mono 16-bit PCM WAV of a quarter of a second, a tone that follows from the index.
QByteArray wavSound(int index);

// The name of the project file inside the screens package.
inline constexpr const char kProjectFileName[] = "projectFile.pmfpro";
// The resource collection file inside the skin package.
inline constexpr const char kSkinFileName[] = "skin.qrc";

}  // namespace SamplePackages
