// The logo's private temporary folder: gone after every signal that ends
// the command, and removed at the next start when a killed process (SIGKILL,
// a power cut) left it.
#include "command/strukrun.h"
#include "support/rig.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using namespace tanko;
using namespace strukrun;

namespace {

// Every signal that ends a process by default and can be caught, of those a
// user or the system sends a command: a kill, a terminal, a timer, a limit.
// (Not SIGPIPE: the CUPS library ignores it, so it ends nothing.)
std::vector<int> endingSignals()
{
    return {SIGTERM, SIGINT,  SIGHUP,    SIGQUIT, SIGUSR1,  SIGALRM,     SIGXCPU,
            SIGXFSZ, SIGUSR2, SIGVTALRM, SIGPROF, SIGRTMIN, SIGRTMIN + 3};
}

} // namespace

// The logo's temporary folder goes when the command is ended by a signal
// while it prepares the logo, not only at a normal exit, and the signal
// still ends it as it would have.
TEST_F(StrukCommand, StoppedWhilePreparingALogoLeavesNoTemporaryFolder)
{
    // Only a printed receipt writes the bitmap file.
    TANKO_REQUIRE_RIG();
    const std::string printer = testrig::capturePrinters().at(0);
    QImage big(2048, 2048, QImage::Format_RGB32);
    big.fill(Qt::white);
    ASSERT_TRUE(big.save(path("big.png")));
    const std::string data = dataFile();
    const std::string logo = "--logo=" + path("big.png").toStdString();

    for (const int signal : endingSignals()) {
        QTemporaryDir temp;
        ASSERT_TRUE(temp.isValid());
        const QByteArray tmpdir = QFile::encodeName(temp.path());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A test run in the background may have some ignored, and an
            // ignored signal stays ignored across exec; no core files.
            for (const int s : endingSignals())
                std::signal(s, SIG_DFL);
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            setenv("TMPDIR", tmpdir.constData(), 1);
            execl(TANKO_STRUK_PATH, TANKO_STRUK_PATH, "--model", "F1-B", logo.c_str(), "--printer", printer.c_str(),
                  data.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Once the bitmap file exists the logo is being prepared.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool preparing = false;
        while (!preparing && std::chrono::steady_clock::now() < deadline) {
            for (const QString& folder : QDir(temp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                preparing =
                    preparing
                    || QFile::exists(temp.path() + QStringLiteral("/") + folder + QStringLiteral("/tmpimg.bmp"));
            if (!preparing)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        kill(child, signal);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(preparing) << "the logo was never prepared";
        ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << signal << " came too late: exit " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal);
        // Qt may leave its own runtime folder there; the logo's folder must go.
        const QStringList left =
            QDir(temp.path()).entryList({QStringLiteral("tanko-*")}, QDir::AllEntries | QDir::Hidden);
        EXPECT_TRUE(left.isEmpty()) << "signal " << signal << ": " << left.join(u' ').toStdString();
    }
}

// What a process that no longer exists left (after SIGKILL or a power cut)
// is removed by the next run with a logo: only this user's folders named as
// the command names them, with the id of a process that is gone, never
// through a link; everything else stays. A run without a logo makes no such
// folder and leaves the temporary folder unread.
TEST_F(StrukCommand, FoldersLeftByEndedProcessesAreRemovedByTheNextLogo)
{
    // A process id that is no process: the system's limit (ids stay below
    // it), else a child that has ended and been reaped.
    pid_t gone = std::atoi(readAll(QStringLiteral("/proc/sys/kernel/pid_max")).c_str());
    if (gone <= 0) {
        gone = fork();
        ASSERT_GE(gone, 0);
        if (gone == 0)
            _exit(0);
        ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    }
    ASSERT_EQ(::kill(gone, 0), -1);
    ASSERT_EQ(errno, ESRCH);
    const std::string dead = std::to_string(gone);
    const std::string alive = std::to_string(::getpid());

    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const std::string t = temp.path().toStdString() + "/";
    const auto folder = [&](const std::string& name) { EXPECT_EQ(::mkdir((t + name).c_str(), 0700), 0) << name; };
    const auto file = [&](const std::string& name) {
        QFile f(QString::fromStdString(t + name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << name;
        f.write("bitmap");
    };
    const auto exists = [&](const std::string& name) {
        struct stat st {};
        return ::lstat((t + name).c_str(), &st) == 0;
    };

    // Removed: left by a process that is gone.
    const std::string left = "tanko-logo-" + dead + "-aB3xZ9";
    folder(left);
    file(left + "/tmpimg.bmp");
    const std::string empty = "tanko-logo-" + dead + "-000000";
    folder(empty);
    // Its bitmap a link: the link goes, not what it names.
    file("victim");
    const std::string linked = "tanko-logo-" + dead + "-Linked";
    folder(linked);
    ASSERT_EQ(::symlink((t + "victim").c_str(), (t + linked + "/tmpimg.bmp").c_str()), 0);

    // Left alone.
    const std::string running = "tanko-logo-" + alive + "-aB3xZ9";
    folder(running);
    file(running + "/tmpimg.bmp");
    const std::string more = "tanko-logo-" + dead + "-More00";
    folder(more);
    file(more + "/tmpimg.bmp");
    file(more + "/notes.txt");
    folder("target");
    file("target/tmpimg.bmp");
    const std::string link = "tanko-logo-" + dead + "-Link00";
    ASSERT_EQ(::symlink((t + "target").c_str(), (t + link).c_str()), 0);
    const std::string plain = "tanko-logo-" + dead + "-File00";
    file(plain);
    std::vector<std::string> kept = {running, running + "/tmpimg.bmp", more,     more + "/notes.txt",
                                     link,    "target/tmpimg.bmp",     "victim", plain};
    for (const std::string& name : std::vector<std::string>{
             "tanko-logo-" + dead + "-short", "tanko-logo-0" + dead + "-aB3xZ9", "tanko-" + dead + "-aB3xZ9",
             "tanko-logo-" + dead + "-aB3x.9", std::string("tanko-logo--aB3xZ9"), "other-" + dead + "-aB3xZ9"}) {
        folder(name);
        file(name + "/tmpimg.bmp");
        kept.push_back(name + "/tmpimg.bmp");
    }
    if (::geteuid() == 0) {
        const std::string theirs = "tanko-logo-" + dead + "-Theirs";
        folder(theirs);
        file(theirs + "/tmpimg.bmp");
        EXPECT_EQ(::chown((t + theirs).c_str(), 65534, 65534), 0);
        kept.push_back(theirs + "/tmpimg.bmp");
    }

    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::black);
    ASSERT_TRUE(dot.save(path("dot.png")));
    environment["TMPDIR"] = temp.path().toStdString();
    const Result plainRun = run({"--model", "F1-B", "--output", path("r.bin").toStdString(), dataFile()});
    EXPECT_EQ(plainRun.status, 0) << plainRun.err;
    EXPECT_TRUE(exists(left));
    const Result r = run({"--model", "F1-B", "--logo=" + path("dot.png").toStdString(), "--output",
                          path("r.bin").toStdString(), dataFile()});
    environment.clear();
    EXPECT_EQ(r.status, 0) << r.err;
    for (const std::string& name : {left, empty, linked})
        EXPECT_FALSE(exists(name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(exists(name)) << name;
    EXPECT_EQ(readAll(QString::fromStdString(t + "victim")), "bitmap");
}
