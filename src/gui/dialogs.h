// The windows' modal boxes and file dialogs: every message, question and file
// name the windows ask the operator for goes through here. A test answers
// them in advance (setNextAnswer, setNextFileName) and reads what the
// operator would have been shown, instead of waiting for a modal window and
// typing into it.
//
// A box's texts often carry the operator's or a file's words (a data file's
// value, a printer's name, a spooler's reason), so they are always shown as
// written: read as markup, a text such as <img src="/dev/zero"> would make
// the window load that file as a picture.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace tanko::dialogs {

// A box closed with OK. The object name tells the boxes apart.
void showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& objectName, const QString& title,
                 const QString& text, const QString& details = {});

// A question box with Yes and No: true for Yes; No, Escape or closing the box
// is false.
bool askYesNo(QWidget* parent, const QString& objectName, const QString& title, const QString& text);

struct FileRequest {
    QString objectName;
    QString caption;
    QString folder;        // where the dialog opens; empty: where the last one was left
    QString fileName;      // the name it offers, if any
    QStringList filters;   // "Description (*.ext ...)"
    QString defaultSuffix; // added to a name chosen without any
};

// The file the operator chose, empty when the dialog was cancelled. The
// platform's own dialog where it has one. Saving does not ask before
// replacing a file: the commands ask that themselves.
QString askOpenFileName(QWidget* parent, const FileRequest& request);
QString askSaveFileName(QWidget* parent, const FileRequest& request);

// ---- For tests ----

// One box or file dialog as it would have been shown, and its answer.
struct Shown {
    enum class Kind { Message, Question, OpenFile, SaveFile };
    Kind kind = Kind::Message;
    QString objectName;
    QString title; // the window title: a box's title, a file dialog's caption
    // A box, read off the box that would have been shown.
    QString text;
    Qt::TextFormat textFormat = Qt::AutoText;
    QString details;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    // A file dialog.
    FileRequest request;
    QString chosen; // empty: cancelled
};

// While scripted, nothing is shown: each box and file dialog is recorded and
// answered with the answer set for it in advance, in order. A box with no
// answer left (or one whose buttons do not include it) is closed as Escape
// closes it (OK, No); a file dialog with none is cancelled.
void setScripted(bool scripted);
void setNextAnswer(QMessageBox::StandardButton button);
// A path, as if chosen in the dialog; empty: the dialog is cancelled.
void setNextFileName(const QString& path);
// What was shown since the last call, oldest first.
std::vector<Shown> takeShown();
// Drops the answers no box or dialog asked for and says how many there were.
int dropUnusedAnswers();

} // namespace tanko::dialogs
