/*
 * Checks how a program path, its arguments and other fields are escaped into a desktop entry and
 * read back. The written text is compared directly, and it is also handed to desktop-file-validate
 * and to gio launch when those tools are installed. In the gio runs, a small shell script at the
 * program's path writes down what it was started with, and the test compares that record. An empty
 * result from the quoting or text functions means a value could not be written, which the
 * control-character tests rely on.
 */
#include "platform/launcher_file.h"

#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

namespace
{
struct ExecCase
{
    const char* name;
    // A folder holding the program, below a temporary folder.
    const char* pszFolder;
    // That folder as it stands in the Exec value.
    const char* pszWritten;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const ExecCase& c, std::ostream* os) { *os << c.name; }

class QuoteExecArgumentTest : public ::testing::TestWithParam<ExecCase>
{
};

QByteArray Launcher(const QString& exec)
{
    // The " %f" field code makes the launcher pass one file to the program, after the quoted path.
    return "[Desktop Entry]\nType=Application\nName=Probe\nExec=" + exec.toUtf8() + " %f\n";
}

// Writes the text into a file; false when it could not.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A short write counts as failure, just like a failed open.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The same line read by desktop-file-validate and, where GLib can load it, started by
// gio with a file: the program must get its own path and the file, unchanged.
TEST_P(QuoteExecArgumentTest, LaunchersReadBackThePath)
{
    const ExecCase& c = GetParam();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // The folder name is the only part of the path that needs quoting.
    ASSERT_TRUE(QRegularExpression("^[A-Za-z0-9/._-]+$").match(tmp.path()).hasMatch()) << tmp.path().toStdString();
    const QString folder = tmp.filePath(QString::fromUtf8(c.pszFolder));
    const QString program = folder + "/kelvane";
    const QString exec = QuoteExecArgument(program);
    // The whole path sits in double quotes. Inside them, each double quote, dollar and backquote
    // gets two backslashes before it, a backslash becomes four and % becomes %%, while blanks and
    // single quotes stay as they are. For example, back\slash is written in the file as
    // back\\\\slash.
    EXPECT_EQ(exec.toStdString(), "\"" + tmp.path().toStdString() + "/" + c.pszWritten + "/kelvane\"");

    // Read back as the start-up reads an earlier per-user launcher.
    EXPECT_EQ(ExecProgram(Launcher(exec)), program);

    const QString desktop = tmp.filePath("probe.desktop");
    ASSERT_TRUE(WriteFile(desktop, Launcher(exec)));
    const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
    if (!validate.isEmpty()) {
        QProcess p;
        p.start(validate, {desktop});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
    }

    // GLib splits the line before it turns %% into %, so it refuses a program path with %.
    const QString gio = QStandardPaths::findExecutable("gio");
    if (gio.isEmpty() || program.contains(u'%'))
        return;
    const QString ran = tmp.filePath("ran.txt");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The script writes $0 and its arguments to a .part file and then renames it, so the polling
    // below sees either no result file or a complete one.
    ASSERT_TRUE(WriteFile(program, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + ran.toUtf8() + ".part'\nmv '" +
                                       ran.toUtf8() + ".part' '" + ran.toUtf8() + "'\n"));
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString file = tmp.filePath("a list.kvl");
    QProcess p;
    p.start(gio, {"launch", desktop, file});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // gio starts the program and returns at once.
    for (int i = 0; i < 600 && !QFile::exists(ran); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The loop above waits up to 600 × 100 ms, 60 s in all, for the program to finish.
    QFile result(ran);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly)) << "the launcher did not start the program";
    // The first line must be the program's own path as $0 and the second the file, both unchanged.
    EXPECT_EQ(QString::fromUtf8(result.readAll()).toStdString(), (program + "\n" + file + "\n").toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, QuoteExecArgumentTest,
    ::testing::Values(ExecCase{"Plain", "bin", "bin"}, ExecCase{"Blank", "my apps", "my apps"},
                      ExecCase{"DoubleQuote", "say \"hi\"", "say \\\\\"hi\\\\\""},
                      ExecCase{"Dollar", "$HOME", "\\\\$HOME"},
                      ExecCase{"Backquote", "`id`", "\\\\`id\\\\`"},
                      ExecCase{"Backslash", "back\\slash", "back\\\\\\\\slash"},
                      ExecCase{"SingleQuote", "it's", "it's"},
                      ExecCase{"PerCent", "100%", "100%%"},
                      ExecCase{"FieldCode", "%f", "%%f"},
                      ExecCase{"Utf8", "\xc3\xbc" "ber", "\xc3\xbc" "ber"},
                      ExecCase{"All", "a \"b\" $c %d \\e", "a \\\\\"b\\\\\" \\\\$c %%d \\\\\\\\e"}),
    [](const ::testing::TestParamInfo<ExecCase>& i) { return std::string(i.param.name); });

TEST(QuoteExecArgument, ControlCharactersCannotBeWritten)
{
    // Tab, line feed, carriage return and DEL each make the result empty.
    for (const char* psz : {"/opt/a\tb/kelvane", "/opt/a\nb/kelvane", "/opt/a\rb/kelvane", "/opt/\x7f/kelvane"})
        EXPECT_TRUE(QuoteExecArgument(QString::fromUtf8(psz)).isEmpty()) << psz;
}
// A whole launcher: every field with blanks, quotes, per cent signs and letters beyond
// ASCII passes desktop-file-validate, and gio starts the program with the arguments as
// they were given.
TEST(WriteLauncherFile, ValidatesAndStartsWithTheArguments)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString folder = tmp.filePath(QString::fromUtf8("my \xc3\xbc apps"));
    ASSERT_TRUE(QDir().mkpath(folder));
    CLauncherFields f;
    f.m_strProgram = folder + "/kelvane";
    // The third argument mixes bytes beyond ASCII, %, double quotes, a dollar, a single quote and
    // a backslash, so every escaping rule is used at once.
    f.m_args = {"-auto=file", "-drive=" + folder + ":/", QString::fromUtf8("*\xc3\xbc 100% \"$x\" it's \\ .tmp")};
    // This puts one backslash before x; the Path line is expected with that backslash doubled.
    f.m_strWorkFolder = folder + "\\x";
    f.m_strIcon = "kelvane";
    f.m_strDescription = "KV Event";
    const QString desktop = tmp.filePath("event.desktop");
    ASSERT_TRUE(WriteLauncherFile(desktop, f));
    // The written entry must be executable by its owner.
    EXPECT_TRUE(QFileInfo(desktop).permissions() & QFile::ExeOwner);
    QFile written(desktop);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(text.contains("\nName=KV Event\nComment=KV Event\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nPath=" + folder + "\\\\x\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nIcon=kelvane\n")) << text.toStdString();

    const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
    if (validate.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    QProcess v;
    v.start(validate, {desktop});
    ASSERT_TRUE(v.waitForFinished(60000));
    EXPECT_EQ(v.exitCode(), 0) << v.readAllStandardOutput().toStdString();

    const QString gio = QStandardPaths::findExecutable("gio");
    if (gio.isEmpty())
        GTEST_SKIP() << "gio is not installed";
    const QString ran = tmp.filePath("ran.txt");
    // This script records $PWD instead of $0, so the result shows the working folder set by Path,
    // followed by each argument.
    ASSERT_TRUE(WriteFile(f.m_strProgram, "#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$@\" > '" + ran.toUtf8() + ".part'\nmv '" +
                                              ran.toUtf8() + ".part' '" + ran.toUtf8() + "'\n"));
    ASSERT_TRUE(QFile::setPermissions(f.m_strProgram, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(QDir().mkpath(f.m_strWorkFolder));
    QProcess p;
    p.start(gio, {"launch", desktop});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    for (int i = 0; i < 600 && !QFile::exists(ran); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    QFile result(ran);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly)) << "the launcher did not start the program";
    EXPECT_EQ(QString::fromUtf8(result.readAll()).toStdString(),
              (QStringList{f.m_strWorkFolder} + f.m_args).join("\n").toStdString() + "\n");
}

// A launcher is never written through a link another user put where it goes: the link's
// target keeps its bytes.
TEST(WriteLauncherFile, FollowsNoLinkOfAnotherUser)
{
    QTemporaryDir tmp;
    const QString target = tmp.filePath("root-only"), desktop = tmp.filePath("event.desktop");
    ASSERT_TRUE(WriteFile(target, "secret"));
    if (!MakeForeignLink(target.toStdString(), desktop.toStdString()))
        GTEST_SKIP() << "needs root to plant another user's link";
    // The write must report failure, not just leave the target untouched.
    EXPECT_FALSE(WriteLauncherFile(desktop, {"/opt/kelvane", {"-wait"}, "/opt", "kelvane", "KV Event"}));
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("secret"));
}

TEST(LauncherText, ControlCharactersCannotBeWritten)
{
    CLauncherFields f{"/opt/kelvane", {"-wait"}, "/opt", "kelvane", "KV Event"};
    // The unchanged fields give non-empty text, so each empty result below comes from the added
    // character alone.
    EXPECT_FALSE(LauncherText(f).isEmpty());
    // Each pass copies the valid fields and adds a line feed to one field only, so every field is
    // tested on its own.
    for (QString CLauncherFields::*pField : {&CLauncherFields::m_strWorkFolder, &CLauncherFields::m_strIcon,
                                             &CLauncherFields::m_strDescription}) {
        CLauncherFields g = f;
        g.*pField += "\n";
        EXPECT_TRUE(LauncherText(g).isEmpty());
    }
    // A tab inside one argument also makes the whole text empty.
    f.m_args.append("a\tb");
    EXPECT_TRUE(LauncherText(f).isEmpty());
}
} // namespace
