#include "core/datafolder.h"

#include "core/platform/filenames.h"

#include "tanko/version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace tanko {

DataFolder chooseDataFolder(const QString& programFolder, bool programFolderWritable, const QString& userFolder)
{
    if (programFolderWritable)
        return {programFolder, true};
    return {userFolder, false};
}

bool isWritableFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
#ifdef Q_OS_WIN
    // Windows keeps the right to write in access lists that QFileInfo does not
    // read (every folder under Program Files looks writable): try it. The
    // tests of the installed program cannot take that right away under wine,
    // so they say the folder is read-only.
    if (qEnvironmentVariableIntValue("TANKO_TEST_PROGRAM_FOLDER_READONLY") == 1
        && QFileInfo(QCoreApplication::applicationDirPath()) == info)
        return false;
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("tanko-write-test-XXXXXX.tmp")));
    return probe.open();
#else
    return info.isWritable();
#endif
}

namespace {

bool isInstalledProgramFolder(const QString& folder)
{
#ifdef TANKO_INSTALL_BINDIR
    const QString installed = QFileInfo(QStringLiteral(TANKO_INSTALL_BINDIR)).canonicalFilePath();
    return !installed.isEmpty() && QFileInfo(folder).canonicalFilePath() == installed;
#else
    Q_UNUSED(folder);
    return false;
#endif
}

} // namespace

QString userDataFolder()
{
#ifdef Q_OS_WIN
    // The location follows the application's name.
    const QString own = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QString::fromLatin1(kProgramName));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCoreApplication::setApplicationName(own);
    return folder;
#else
    // Not QStandardPaths: it takes a relative XDG_DATA_HOME as it is (a folder
    // under wherever the program was started) and, without HOME, the root.
    const auto absolute = [](const char* variable) {
        const QString value = QFile::decodeName(qgetenv(variable));
        return QDir::isAbsolutePath(value) ? value : QString();
    };
    QString base = absolute("XDG_DATA_HOME");
    if (base.isEmpty()) {
        const QString home = absolute("HOME");
        if (home.isEmpty())
            return {};
        base = home + QStringLiteral("/.local/share");
    }
    return QDir::cleanPath(base + QLatin1Char('/') + QString::fromLatin1(kProgramName));
#endif
}

DataFolder locateDataFolder()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    const bool writable = isWritableFolder(programFolder) && !isInstalledProgramFolder(programFolder);
    return chooseDataFolder(programFolder, writable, writable ? QString() : userDataFolder());
}

bool prepareDataFolder(const DataFolder& folder)
{
    if (folder.besideProgram)
        return true;
    if (folder.path.isEmpty())
        return false;
    return QDir().mkpath(QDir(folder.path).filePath(QStringLiteral("tkodata")));
}

QString resolveDataFile(const QString& name, const QString& dataFolder)
{
    const bool bare = !name.isEmpty() && QFileInfo(name).fileName() == name && name != QLatin1String("-");
    if (!bare || platform::fileExists(name) || dataFolder.isEmpty())
        return name;
    return QDir(dataFolder).filePath(name);
}

} // namespace tanko
