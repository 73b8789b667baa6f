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
    SaveDialog1 = new QFileDialog(&window, QStringLiteral("Simpan data dengan nama.."));
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setOption(QFileDialog::DontUseNativeDialog);
    SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite); // the command asks itself
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    SaveDialog1->setNameFilter(QStringLiteral("TANKO Data (*.tko)"));
    SaveDialog1->setDefaultSuffix(QStringLiteral("tko"));

    OpenDialog1 = new QFileDialog(&window);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);

    // The data folder for named copies is not created by the program.
    const QString namedCopies = QDir(m_dataFolder).filePath(QStringLiteral("tkodata"));
    SaveDialog1->setDirectory(namedCopies);
    SaveDialog1->selectFile(QStringLiteral("datatanko"));
    OpenDialog1->setDirectory(namedCopies);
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
    if (SaveDialog1->exec() != QDialog::Accepted || SaveDialog1->selectedFiles().isEmpty())
        return;
    const QString chosen = SaveDialog1->selectedFiles().constFirst();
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
    if (OpenDialog1->exec() != QDialog::Accepted || OpenDialog1->selectedFiles().isEmpty())
        return;
    const QString chosen = OpenDialog1->selectedFiles().constFirst();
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
