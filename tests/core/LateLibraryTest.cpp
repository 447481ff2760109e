#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/LateLibrary.h"
#include "online/HttpClient.h"

// zlib is on every machine the program runs on (Qt needs it); its version function has a
// plain C signature.
TEST(LateLibrary, LoadsASystemLibraryOnceAndResolvesItsFunctions) {
    TLateLibrary& z = TLateLibrary::System("z", 1);
    EXPECT_EQ(&z, &TLateLibrary::System("z", 1));
    EXPECT_EQ(z.FileName(), QStringLiteral("libz.so.1"));
    QString why;
    using Version = const char*();
    Version* version = z.Function<Version>("zlibVersion", &why);
    ASSERT_NE(version, nullptr) << why.toStdString();
    EXPECT_EQ(version()[0], '1');
    EXPECT_EQ(z.Resolve("no_such_function_in_zlib", &why), nullptr);
    EXPECT_TRUE(why.contains(QStringLiteral("no_such_function_in_zlib"))) << why.toStdString();
}

TEST(LateLibrary, AMissingLibraryFailsWithItsReasonEveryTime) {
    TLateLibrary& missing = TLateLibrary::System("orlo_no_such_library", 7);
    for (int attempt = 0; attempt < 2; ++attempt) {
        QString why;
        EXPECT_FALSE(missing.Load(&why));
        EXPECT_TRUE(why.contains(QStringLiteral("liborlo_no_such_library.so.7"))) << why.toStdString();
        why.clear();
        EXPECT_EQ(missing.Resolve("anything", &why), nullptr);
        EXPECT_FALSE(why.isEmpty());
    }
}

TEST(LateLibrary, AModuleIsLookedForInTheProgramsFolderOnly) {
    const TLateLibrary& module = TLateLibrary::Module("orlo_no_such_module");
    EXPECT_TRUE(module.FileName().startsWith(QLatin1Char('/'))) << module.FileName().toStdString();
    EXPECT_TRUE(module.FileName().endsWith(QStringLiteral("/liborlo_no_such_module.so")));
}

// The tests link the modules' code into their own programs: the entry is answered from there,
// and no file is loaded (none lies beside a test program).
TEST(LateLibrary, AModuleLinkedInAnswersItsEntryWithoutAFile) {
    TLateLibrary& net = TLateLibrary::Module("orlo_net");
    EXPECT_FALSE(QFile::exists(net.FileName())) << net.FileName().toStdString();
    QString why;
    EXPECT_TRUE(net.Load(&why)) << why.toStdString();
    EXPECT_EQ(net.Resolve("orlo_net_module", &why), reinterpret_cast<void*>(&orlo_net_module));
    EXPECT_EQ(net.Resolve("orlo_no_such_entry", &why), nullptr);
    EXPECT_EQ(why, QStringLiteral("orlo_no_such_entry"));
}

namespace {
bool writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    return QDir().mkpath(QFileInfo(path).path()) && f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}
} // namespace

// The loader's folders in its order: LD_LIBRARY_PATH, then the configuration with the files it
// includes (sorted, relative to the including file, nested, a loop read only so deep), then the
// system's; each folder once.
TEST(LateLibrary, LoaderFoldersFollowTheEnvironmentAndTheConfiguration) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    ASSERT_TRUE(writeFile(root + "/ld.so.conf", "# the main file\n/opt/first/lib  # after a comment\n"
                                                "include conf.d/*.conf\nhwcap 0 nosegneg\n/opt/last/lib\n"));
    ASSERT_TRUE(writeFile(root + "/conf.d/b.conf", "/opt/b1:/opt/b2,/opt/b3\n"));
    ASSERT_TRUE(writeFile(root + "/conf.d/a.conf", "\n  /opt/a\ninclude " + root.toUtf8() + "/more/*.conf\n"));
    ASSERT_TRUE(writeFile(root + "/conf.d/a.txt", "/opt/not-a-conf-file\n"));
    ASSERT_TRUE(writeFile(root + "/more/loop.conf", "/opt/nested\ninclude loop.conf\n"));
    const QStringList folders = LoaderFolders(QStringLiteral("/env/one::/env/two;/opt/a"), root + "/ld.so.conf");
    const QStringList expected = {"/env/one", "/env/two", "/opt/a", "/opt/first/lib", "/opt/nested", "/opt/b1", "/opt/b2",
                                  "/opt/b3", "/opt/last/lib", "/lib", "/usr/lib", "/lib64", "/usr/lib64"};
    EXPECT_EQ(folders, expected);
    EXPECT_EQ(LoaderFolders(QString(), root + "/no-such.conf"), QStringList({"/lib", "/usr/lib", "/lib64", "/usr/lib64"}));
}

// Present() looks without loading: a system library where the loader looks, a module beside the
// program or linked in.
TEST(LateLibrary, PresentFindsTheFileWithoutLoadingIt) {
    EXPECT_TRUE(TLateLibrary::System("z", 1).Present());
    EXPECT_FALSE(TLateLibrary::System("orlo_no_such_library", 7).Present());
    EXPECT_FALSE(TLateLibrary::Module("orlo_no_such_module").Present());
    EXPECT_TRUE(TLateLibrary::Module("orlo_net").Present()) << "linked into the tests";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(writeFile(dir.filePath("liborlo_only_here.so.2"), "not a library"));
    TLateLibrary& onlyHere = TLateLibrary::System("orlo_only_here", 2);
    const QByteArray saved = qgetenv("LD_LIBRARY_PATH");
    EXPECT_FALSE(onlyHere.Present());
    qputenv("LD_LIBRARY_PATH", QFile::encodeName(dir.path()));
    EXPECT_TRUE(onlyHere.Present());
    if (saved.isNull()) qunsetenv("LD_LIBRARY_PATH");
    else qputenv("LD_LIBRARY_PATH", saved);
    EXPECT_FALSE(onlyHere.Present());
}
