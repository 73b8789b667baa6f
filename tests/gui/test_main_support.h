// Fixture for the main window: a memory printer with two printers, a
// temporary data folder, a fixed clock, and a driver for the modal boxes and
// file dialogs the window opens.
#pragma once

#include "core/datafile.h"
#include "gui/main.h"
#include "engine/memoryprinter.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <deque>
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

struct ShownModal {
    QString objectName;
    QString title;
    QString text;
    Qt::TextFormat format = Qt::PlainText; // of a message box's text
};

using ModalAnswer = std::function<void(QWidget*)>;

inline ModalAnswer press(QMessageBox::StandardButton button)
{
    return [button](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr) << "expected a message box, got " << w->objectName().toStdString();
        ASSERT_NE(box->button(button), nullptr);
        box->button(button)->click();
    };
}

inline ModalAnswer chooseFile(const QString& path)
{
    return [path](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr) << "expected a file dialog, got " << w->objectName().toStdString();
        // Type the name, as an operator would. The file view's selection
        // outranks the typed name and survives from the previous showing, so
        // clear it first.
        const QFileInfo info(path);
        if (info.dir().exists())
            dialog->setDirectory(info.absolutePath());
        for (auto* view : dialog->findChildren<QAbstractItemView*>()) {
            if (view->selectionModel())
                view->selectionModel()->clearSelection();
        }
        auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(nameEdit, nullptr);
        nameEdit->setText(info.dir().exists() ? info.fileName() : path);
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides its override
    };
}

inline ModalAnswer cancel()
{
    return [](QWidget* w) { static_cast<QDialog*>(w)->reject(); };
}

// Runs action; every modal window it opens is recorded and answered with the
// next answer (closed when none is left, so a test never hangs).
inline std::vector<ShownModal> withModals(const std::function<void()>& action, std::deque<ModalAnswer> answers = {})
{
    std::vector<ShownModal> shown;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        ShownModal record{modal->objectName(), modal->windowTitle(), {}};
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            record.text = box->text();
            record.format = box->textFormat();
            // A box's text often holds a file's or the operator's words.
            EXPECT_EQ(record.format, Qt::PlainText)
                << "message box " << record.objectName.toStdString() << " would read its text as markup";
        }
        shown.push_back(record);
        if (answers.empty()) {
            static_cast<QDialog*>(modal)->reject();
            return;
        }
        const ModalAnswer answer = answers.front();
        answers.pop_front();
        answer(modal);
        if (modal->isVisible()) // the answer did not close it
            static_cast<QDialog*>(modal)->reject();
    });
    timer.start();
    action();
    timer.stop();
    return shown;
}

inline std::string describe(const std::vector<ShownModal>& shown)
{
    std::string out;
    for (const ShownModal& m : shown)
        out += "[" + m.objectName.toStdString() + " \"" + m.title.toStdString() + "\" \"" + m.text.toStdString()
               + "\"] ";
    return out.empty() ? "none" : out;
}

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
    std::unique_ptr<TFormMain> w;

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

    TFormMain& create(const QString& folder = {})
    {
        w = std::make_unique<TFormMain>(printer, folder.isEmpty() ? dir.path() : folder, regional,
                                        [this] { return now; });
        return *w;
    }

    // Creates and shows the window, answering what start-up asks.
    std::vector<ShownModal> start(const QString& folder = {})
    {
        create(folder);
        return withModals([this] { w->show(); });
    }

    // Starts on a data file of the given bytes.
    std::vector<ShownModal> startWith(const QByteArray& bytes)
    {
        EXPECT_TRUE(writeFile(dataFile(), bytes));
        return start();
    }

    std::string value(const char* name) const { return w->text(name); }

    // A control of the window by its object name.
    template <class T = QWidget>
    T* find(const char* name) const
    {
        return control<T>(*w, name);
    }
    QTabWidget* pages() const { return find<QTabWidget>("PageControl1"); }
    void showPage(const char* name) const { showPageOf(*w, name); }
};
