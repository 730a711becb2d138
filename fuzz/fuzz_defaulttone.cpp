// The two profile files that name the default alarm tone, which the
// clock reads afresh each time: any bytes in either file give a tone, the
// built-in one when neither names it. The input is the custom file, a NUL
// byte, then the vendor file.
#include "utility.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

QTemporaryDir *workDir = nullptr;

[[noreturn]] void failWith(const char *what, const QString &detail)
{
    std::fprintf(stderr, "fuzz_defaulttone: %s: %s\n", what, qPrintable(detail));
    std::abort();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(bytes);
}

bool names(const QString &path)
{
    return QSettings(path, QSettings::IniFormat).contains(Clock::Utility::fallbackToneKey);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    workDir = new QTemporaryDir;
    if (!workDir->isValid())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    const int split = input.indexOf('\0');
    // QSettings keeps what it read by path and time stamp: a new pair of
    // names for every input, so that none is read from that cache.
    static quint64 run = 0;
    ++run;
    const QString custom = workDir->filePath(QStringLiteral("custom-%1.ini").arg(run));
    const QString vendor = workDir->filePath(QStringLiteral("vendor-%1.ini").arg(run));
    writeFile(custom, split < 0 ? input : input.left(split));
    writeFile(vendor, split < 0 ? QByteArray() : input.mid(split + 1));

    const QString tone = Clock::Utility::fetchDefaultTone(custom, vendor);
    if (!names(custom) && !names(vendor) && tone != Clock::Utility::defaultToneFile)
        failWith("a tone that neither file names", tone);

    QFile::remove(custom);
    QFile::remove(vendor);
    return 0;
}
