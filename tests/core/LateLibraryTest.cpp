#include <gtest/gtest.h>

#include <QFile>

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
