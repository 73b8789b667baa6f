#include "gui/datafilecommands.h"

#include "core/datafile.h"
#include "gui/messages.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace tanko {

DataFileCommands::DataFileCommands(QWidget& window, IFormEditor& form, const QString& dataFolder)
    : m_window(window), m_form(form), m_dataFolder(dataFolder)
{
}

// The dialogs are made on first use, not with the window: a file dialog and
// its file system model cost start-up time and memory. Once made, each keeps
// the folder the operator last went to.
QFileDialog& DataFileCommands::saveDialog()
{
    if (SaveDialog1)
        return *SaveDialog1;
    SaveDialog1 = new QFileDialog(&m_window, QStringLiteral("Simpan data dengan nama.."));
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setOption(QFileDialog::DontUseNativeDialog);
    SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite); // the command asks itself
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    SaveDialog1->setNameFilter(QStringLiteral("TANKO Data (*.tko)"));
    SaveDialog1->setDefaultSuffix(QStringLiteral("tko"));
    SaveDialog1->setDirectory(namedCopiesFolder());
    SaveDialog1->selectFile(QStringLiteral("datatanko"));
    return *SaveDialog1;
}

QFileDialog& DataFileCommands::openDialog()
{
    if (OpenDialog1)
        return *OpenDialog1;
    OpenDialog1 = new QFileDialog(&m_window);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setDirectory(namedCopiesFolder());
    return *OpenDialog1;
}

// The data folder for named copies is not created by the program.
QString DataFileCommands::namedCopiesFolder() const
{
    return QDir(m_dataFolder).filePath(QStringLiteral("tkodata"));
}

void DataFileCommands::showDataFileError(const QString& details)
{
    showMessage(&m_window, QMessageBox::Critical, QStringLiteral("dataFileErrorBox"), QStringLiteral("Error"),
                QString::fromLatin1(kDataFileError), QMessageBox::Ok, details);
}

bool DataFileCommands::SimpanData()
{
    QString error;
    if (!saveReceiptData(m_dataFolder, m_form, &error)) {
        showDataFileError(error);
        return false;
    }
    showMessage(&m_window, QMessageBox::Information, QStringLiteral("savedBox"), QStringLiteral("Informasi"),
                QStringLiteral("Data telah disimpan"));
    return true;
}

void DataFileCommands::BukaData()
{
    QString error;
    // A file that exists but cannot be read leaves the controls as they are;
    // one that is no data file at all (a pipe, a huge file) is refused aloud.
    const LoadResult result = loadReceiptData(m_dataFolder, m_form, m_firstPrinter, &error);
    if (result == LoadResult::CreateFailed || result == LoadResult::Refused)
        showDataFileError(error);
}

void DataFileCommands::saveNamedCopy()
{
    QFileDialog& dialog = saveDialog();
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().constFirst();
    if (QFileInfo::exists(chosen)
        && showMessage(&m_window, QMessageBox::Question, QStringLiteral("confirmBox"), QStringLiteral("Konfirmasi.."),
                       QStringLiteral("File sudah ada, akan ditindih?"), QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return;
    // A failed save has been reported; copying the older file under the new
    // name would only hide that.
    if (!SimpanData())
        return;
    QString error;
    if (!copyReplacing(dataFilePath(m_dataFolder), chosen, &error))
        showDataFileError(error);
}

void DataFileCommands::openNamedCopy()
{
    QFileDialog& dialog = openDialog();
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().constFirst();
    if (!chosen.endsWith(QStringLiteral(".tko"), Qt::CaseSensitive))
        return;
    QString error;
    if (!copyReplacing(chosen, dataFilePath(m_dataFolder), &error)) {
        showDataFileError(error);
        return;
    }
    BukaData();
}

} // namespace tanko
