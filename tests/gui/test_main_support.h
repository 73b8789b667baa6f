// Fixture for the main window: a memory printer with two printers, a
// temporary data folder, a fixed clock, and what the window's boxes and file
// dialogs showed.
#pragma once

#include "core/datafile.h"
#include "engine/memoryprinter.h"
#include "gui/dialogs.h"
#include "gui/main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

// A control of a window, found by its object name; a missing one fails the
// test that asked for it.
template <class T = QWidget>
T* control(const QObject& window, const char* name)
{
    T* found = window.findChild<T*>(QLatin1String(name));
    if (!found)
        throw std::runtime_error(std::string("no control named ") + name + " of that type");
    return found;
}

// Brings the page of that name to the front of the window's page control.
inline void showPageOf(const QObject& window, const char* name)
{
    control<QTabWidget>(window, "PageControl1")->setCurrentWidget(control(window, name));
}

using tanko::dialogs::Shown;

// Runs action and returns the boxes and file dialogs it showed. The window
// tests run with the dialogs scripted: nothing is shown, and each box or
// file dialog takes the answer set in advance with dialogs::setNextAnswer or
// dialogs::setNextFileName. Every answer set must have been asked for.
inline std::vector<Shown> shownBy(const std::function<void()>& action)
{
    tanko::dialogs::takeShown(); // what earlier steps showed without looking
    action();
    std::vector<Shown> shown = tanko::dialogs::takeShown();
    for (const Shown& s : shown) {
        // A box's text often holds a file's or the operator's words.
        if (s.kind == Shown::Kind::Message || s.kind == Shown::Kind::Question) {
            EXPECT_EQ(s.textFormat, Qt::PlainText)
                << "message box " << s.objectName.toStdString() << " would read its text as markup";
        }
    }
    EXPECT_EQ(tanko::dialogs::dropUnusedAnswers(), 0) << "answers set in advance that nothing asked for";
    return shown;
}

inline std::string describe(const std::vector<Shown>& shown)
{
    std::string out;
    for (const Shown& m : shown)
        out +=
            "[" + m.objectName.toStdString() + " \"" + m.title.toStdString() + "\" \"" + m.text.toStdString() + "\"] ";
    return out.empty() ? "none" : out;
}

// For the program's own modal windows (a chooser, the receipt at full size)
// and for a real box where only a real one shows what is tested: runs
// action, which must open one; once it is up, runs `inside` in it and closes
// it. Returns its object name.
inline QString inModalWindow(const std::function<void()>& action, const std::function<void(QWidget&)>& inside = {})
{
    QString opened;
    QTimer once;
    once.setSingleShot(true);
    once.setInterval(0);
    QObject::connect(&once, &QTimer::timeout, [&] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal) {
            ADD_FAILURE() << "no modal window is open";
            return;
        }
        opened = modal->objectName();
        if (inside)
            inside(*modal);
        if (modal->isVisible()) // `inside` did not close it
            modal->reject();
    });
    once.start();
    action();
    if (once.isActive()) {
        once.stop();
        ADD_FAILURE() << "no modal window was opened";
    }
    return opened;
}

// While it lives, the boxes and file dialogs are the real ones.
class RealDialogs {
public:
    RealDialogs() { tanko::dialogs::setScripted(false); }
    ~RealDialogs() { tanko::dialogs::setScripted(true); }
    RealDialogs(const RealDialogs&) = delete;
    RealDialogs& operator=(const RealDialogs&) = delete;
};

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

class MainWindowTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    tanko::MemoryPrinter printer{{"Kasir", "Gudang"}};
    tanko::RegionalSettings regional = usSettings();
    QDateTime now{QDate(2025, 12, 13), QTime(9, 5, 7)}; // a Saturday
    std::unique_ptr<tanko::TFormMain> w;

    static tanko::RegionalSettings usSettings()
    {
        tanko::RegionalSettings rs;
        rs.decimalSeparator = QLatin1Char('.');
        rs.groupSeparator = QLatin1Char(',');
        rs.dateSeparator = QLatin1Char('/');
        rs.timeSeparator = QLatin1Char(':');
        return rs;
    }

    QString dataFile() const { return tanko::dataFilePath(dir.path()); }

    tanko::TFormMain& create(const QString& folder = {})
    {
        w = std::make_unique<tanko::TFormMain>(printer, folder.isEmpty() ? dir.path() : folder, regional,
                                               [this] { return now; });
        // As after the first paint.
        w->completeStart();
        return *w;
    }

    // Creates and shows the window, answering what start-up asks.
    std::vector<Shown> start(const QString& folder = {})
    {
        create(folder);
        return shownBy([this] { w->show(); });
    }

    // Starts on a data file of the given bytes.
    std::vector<Shown> startWith(const QByteArray& bytes)
    {
        EXPECT_TRUE(writeFile(dataFile(), bytes));
        return start();
    }

    std::string value(tanko::TextField field) const { return w->text(field); }

    // A control of the window by its object name.
    template <class T = QWidget>
    T* find(const char* name) const
    {
        return control<T>(*w, name);
    }
    QTabWidget* pages() const { return find<QTabWidget>("PageControl1"); }
    void showPage(const char* name) const { showPageOf(*w, name); }
};
