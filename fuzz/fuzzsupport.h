#pragma once

// What the fuzz targets share: the check that aborts on a broken property (so that
// libFuzzer keeps the input), a quiet log, the application object some readers need and a
// scratch folder of the process.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            FuzzSupport::fail(#condition, __FILE__, __LINE__);                                               \
    } while (false)

namespace FuzzSupport {

// Prints the broken property and aborts.
[[noreturn]] void fail(const char* what, const char* file, int line);

// Creates the application object once: a QApplication on the offscreen platform when gui
// is set, a QCoreApplication otherwise. Log output is dropped unless PELMARK_FUZZ_VERBOSE
// is set; warnings are still counted (warningCount).
void init(int* argc, char*** argv, bool gui = false);

// Log lines of type warning or worse since the last call of resetWarnings.
int warningCount();
void resetWarnings();
// The text of the last such line.
QString lastWarning();

// A folder of the process, removed at exit; emptied by every call.
QString freshScratchFolder();
// Removes everything inside the folder (links are removed, never followed).
void emptyFolder(const QString& path);

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size));
}

// Writes the bytes as the whole file; aborts when that fails.
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

}  // namespace FuzzSupport
