#include "core/datafolder.h"

#include "tanko/version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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
    return info.isDir() && info.isWritable();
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
    // The location follows the application's name.
    const QString own = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QString::fromLatin1(kProgramName));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCoreApplication::setApplicationName(own);
    return folder;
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
    return QDir().mkpath(QDir(folder.path).filePath(QStringLiteral("tkodata")));
}

QString resolveDataFile(const QString& name, const QString& dataFolder)
{
    const bool bare = !name.isEmpty() && QFileInfo(name).fileName() == name && name != QLatin1String("-");
    if (!bare || QFileInfo::exists(name))
        return name;
    return QDir(dataFolder).filePath(name);
}

} // namespace tanko
