/*
 * Checks the built-in service addresses and how endpoints.conf replaces them. Most tests write a
 * small settings file, read it with ReadEndpointsFile and look at both the resulting values and
 * the list of problems. A refused line leaves the built-in value in place and adds one problem,
 * and reading goes on with the next line. The last test goes through LoadEndpoints, which changes
 * the settings shared by the whole process, and so puts the defaults back at the end.
 */
#include "online/Endpoints.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The parent folders are created first, as the per-user folder does not exist in a new temporary
// directory. WriteOnly empties an existing file, so each case of a loop sees only its own lines.
// The file is closed on return, which makes the text ready for the reader. A failed ASSERT leaves
// this function only, not the calling test.
void Write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

TEST(EndpointsTest, EveryBuiltInAddressIsAPlaceholder) {
    const EndpointSettings e = DefaultEndpoints();
    // A placeholder lies under the reserved top-level domain invalid, which never resolves, so a
    // program without a settings file reaches no real server through these addresses.
    for (const QString& url : {e.MakerSiteRoot, e.NimboProductionRoot, e.NimboTestRoot, e.CompendiumSiteRoot,
                               e.KnowledgeBaseRootDe, e.KnowledgeBaseRootEn, e.IcpLabRoot1, e.IcpLabRoot2, e.IcpLabRoot3})
        EXPECT_TRUE(IsPlaceholderUrl(QUrl(url))) << url.toStdString();
    for (const QString& host : {e.ProbeHost, e.MailSmtpHost, e.MailImapHost})
        EXPECT_TRUE(IsPlaceholderHost(host)) << host.toStdString();
    // Service paths are appended directly to the root, so it has to end in a slash.
    EXPECT_TRUE(e.NimboProductionRoot.endsWith('/'));
    EXPECT_TRUE(e.AdditionalCaFile.isEmpty());
    // The laboratories' built-in keys are settings with their known values.
    EXPECT_EQ(e.IcpLabKey1, QStringLiteral("Qp7RtnWb2LxcVy8Hsj5KaZ"));
    EXPECT_EQ(e.IcpLabKey2, QStringLiteral("9b3e6a0d41f8c27e5b90ad36e1c4f7082d5b6e9a"));
    EXPECT_EQ(e.ProbeLoginPassword.size(), 16);
    EXPECT_EQ(ServerCheckUrl(e), e.MakerSiteRoot + "KorviWin/ServerCheck.txt");
    EXPECT_EQ(UpdateControlUrl(e), e.MakerSiteRoot + "KorviWin/WU_Korvi.inf");
    EXPECT_TRUE(IsPlaceholderUrl(QUrl(e.DownloadPageUrl))) << e.DownloadPageUrl.toStdString();
}

TEST(EndpointsTest, TheUpdateControlFileIsAPathBelowTheSiteAndTheDownloadPageHttps) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath("endpoints.conf");
    // Each case sets one of the two settings. A null pointer marks the other one, which is then
    // not compared.
    const struct {
        const char* line;
        const char* controlPath; // what the setting holds afterwards (the built-in value when refused)
        const char* downloadPage;
    } cases[] = {
        {"UpdateControlPath=Updates/WU_Korvi.inf", "Updates/WU_Korvi.inf", nullptr},
        {"UpdateControlPath=../secret.inf", "KorviWin/WU_Korvi.inf", nullptr},
        {"UpdateControlPath=/KorviWin/WU_Korvi.inf", "KorviWin/WU_Korvi.inf", nullptr},
        {"UpdateControlPath=KorviWin//WU_Korvi.inf", "KorviWin/WU_Korvi.inf", nullptr},
        {"UpdateControlPath=KorviWin/WU_Korvi.inf?x=1", "KorviWin/WU_Korvi.inf", nullptr},
        {"UpdateControlPath=https://elsewhere.example/WU_Korvi.inf", "KorviWin/WU_Korvi.inf", nullptr},
        {"DownloadPageUrl=https://www.example.org/download", nullptr, "https://www.example.org/download"},
        {"DownloadPageUrl=http://www.example.org/download", nullptr, "https://www.orlo-calculator.invalid/KorviWin/download"},
        {"DownloadPageUrl=file:///usr/bin/true", nullptr, "https://www.orlo-calculator.invalid/KorviWin/download"},
    };
    for (const auto& c : cases) {
        Write(path, QByteArray(c.line) + "\n");
        QStringList problems;
        const EndpointSettings e = ReadEndpointsFile(path, &problems);
        if (c.controlPath) {
            EXPECT_EQ(e.UpdateControlPath, QString::fromLatin1(c.controlPath)) << c.line;
        }
        if (c.downloadPage) {
            EXPECT_EQ(e.DownloadPageUrl, QString::fromLatin1(c.downloadPage)) << c.line;
        }
        // A line counts as refused when the setting differs from what was written. section('=', 1)
        // takes everything after the first equals sign, so a value ending in ?x=1 is compared
        // whole. For ../secret.inf the built-in path remains, the two differ and exactly one
        // problem is expected.
        const bool refused = (c.controlPath && e.UpdateControlPath != QString::fromLatin1(c.line).section('=', 1)) ||
                             (c.downloadPage && e.DownloadPageUrl != QString::fromLatin1(c.line).section('=', 1));
        EXPECT_EQ(problems.size(), refused ? 1 : 0) << c.line;
    }
}

// An address root carries no query and no fragment, not even an empty one: a root ending in a bare
// "?" or "#" would put every service path into the query or the fragment.
TEST(EndpointsTest, ARootWithAQueryOrFragmentIsRefusedEvenABareOne) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath("endpoints.conf");
    const struct { const char* value; bool taken; } cases[] = {
        {"https://127.0.0.1:8443/api/", true},
        {"https://127.0.0.1:8443/api/?", false},
        {"https://127.0.0.1:8443/api/#", false},
        {"https://127.0.0.1:8443/api?", false},
        {"https://127.0.0.1:8443/api/?x=1", false},
        {"https://127.0.0.1:8443/api/#top", false},
        {"https://127.0.0.1:8443/api/?#", false},
    };
    // The keys cover the maker's site, the production service and two laboratories, so the rule is
    // tested for each of these roots and not just for one.
    for (const auto& c : cases)
        for (const char* key : {"NimboProductionRoot", "MakerSiteRoot", "IcpLabRoot1", "IcpLabRoot3"}) {
            const std::string line = std::string(key) + "=" + c.value;
            Write(path, QByteArray::fromStdString(line) + "\n");
            QStringList problems;
            const EndpointSettings e = ReadEndpointsFile(path, &problems);
            const QString value = std::string(key) == "NimboProductionRoot" ? e.NimboProductionRoot
                                  : std::string(key) == "MakerSiteRoot"     ? e.MakerSiteRoot
                                  : std::string(key) == "IcpLabRoot1"       ? e.IcpLabRoot1
                                                                            : e.IcpLabRoot3;
            EXPECT_EQ(problems.size(), c.taken ? 0 : 1) << line;
            EXPECT_EQ(IsPlaceholderUrl(QUrl(value)), !c.taken) << line << " gave " << value.toStdString();
            if (!c.taken) {
                // The size is asserted again because problems[0] must not be read from an empty
                // list.
                ASSERT_EQ(problems.size(), 1) << line;
                EXPECT_TRUE(problems[0].contains(QStringLiteral("no query or fragment"))) << problems[0].toStdString();
            }
        }
}

// The transport's bounds are settings: the whole request's time-out and the largest reply.
TEST(EndpointsTest, TheRequestBoundAndTheReplyBoundAreSettings) {
    // The bounds are kept as text, like the other settings, and turned into numbers when they are
    // used.
    EXPECT_EQ(DefaultEndpoints().RequestTimeoutMs, QStringLiteral("30000"));
    EXPECT_EQ(DefaultEndpoints().MaxReplyMegabytes, QStringLiteral("64"));
    QTemporaryDir tmp;
    const QString path = tmp.filePath("endpoints.conf");
    Write(path, "RequestTimeoutMs=1500\nMaxReplyMegabytes=2\n");
    QStringList problems;
    EndpointSettings e = ReadEndpointsFile(path, &problems);
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    EXPECT_EQ(e.RequestTimeoutMs, QStringLiteral("1500"));
    EXPECT_EQ(e.MaxReplyMegabytes, QStringLiteral("2"));
    // Zero and -1 lie below the range, 64MB has a unit and 1.5 is no whole number. None of them is
    // cut down to a usable part, so 64MB does not count as 64.
    for (const char* bad : {"0", "64MB", "-1", "1.5"}) {
        Write(path, QByteArray("MaxReplyMegabytes=") + bad + "\nRequestTimeoutMs=" + bad + "\n");
        problems.clear();
        e = ReadEndpointsFile(path, &problems);
        EXPECT_EQ(e.MaxReplyMegabytes, QStringLiteral("64")) << bad;
        EXPECT_EQ(e.RequestTimeoutMs, QStringLiteral("30000")) << bad;
        // Problems come in the order of the lines, so the first one belongs to MaxReplyMegabytes.
        ASSERT_EQ(problems.size(), 2) << bad;
        EXPECT_TRUE(problems[0].contains(QStringLiteral("megabytes from 1 to 4096"))) << problems[0].toStdString();
    }
    // 4097 is the first value above the upper limit.
    Write(path, "MaxReplyMegabytes=4097\n");
    problems.clear();
    EXPECT_EQ(ReadEndpointsFile(path, &problems).MaxReplyMegabytes, QStringLiteral("64"));
    EXPECT_EQ(problems.size(), 1);
    // Spaces around the number are ignored and the limit itself is allowed. The second argument is
    // the fallback, so 4097 gives 7.
    EXPECT_EQ(EndpointMegabytes(QStringLiteral(" 4096 "), 7), 4096);
    EXPECT_EQ(EndpointMegabytes(QStringLiteral("4097"), 7), 7);
}

TEST(EndpointsTest, PlaceholderHosts) {
    // Only the last label of the host counts, without regard to case or a trailing dot. So
    // X.INVALID. is a placeholder, while notinvalid merely ends in the same letters and
    // invalid.example has another last label.
    const struct { const char* host; bool placeholder; } cases[] = {
        {"invalid", true}, {"nimbo.orlo-calculator.invalid", true}, {"X.INVALID.", true},
        {"invalid.example", false}, {"notinvalid", false}, {"127.0.0.1", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsPlaceholderHost(c.host), c.placeholder) << c.host;
}

TEST(EndpointsTest, FileOverridesAndReportsBadLines) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath("endpoints.conf");
    // The good lines show that spaces around the equals sign and the case of a key do not matter,
    // and that only the first equals sign separates key and value.
    Write(path,
          "# test services\n"
          "NimboProductionRoot = https://127.0.0.1:8443/api\n"
          "icplabroot1=https://lab.example/\n"
          "IcpLabRoot3=http://lab3.example\n"
          "IcpLabKey1=abc=def\n"
          "NimboTestRoot=http://insecure.example/\n"
          "ProbeHost=bad/host\n"
          "NoSuchKey=1\n"
          "just words\n");
    QStringList problems;
    const EndpointSettings e = ReadEndpointsFile(path, &problems);
    // The production root gains the slash that was missing, while the laboratory root loses its
    // own, as each is stored in the form its paths are joined to.
    EXPECT_EQ(e.NimboProductionRoot, QStringLiteral("https://127.0.0.1:8443/api/"));
    EXPECT_EQ(e.IcpLabRoot1, QStringLiteral("https://lab.example"));
    // Plain http is accepted for this laboratory but refused for NimboTestRoot.
    EXPECT_EQ(e.IcpLabRoot3, QStringLiteral("http://lab3.example"));
    EXPECT_EQ(e.IcpLabKey1, QStringLiteral("abc=def"));
    EXPECT_EQ(e.NimboTestRoot, DefaultEndpoints().NimboTestRoot);
    EXPECT_EQ(e.ProbeHost, DefaultEndpoints().ProbeHost);
    ASSERT_EQ(problems.size(), 4) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems[0].contains("line 6")) << problems[0].toStdString();
    EXPECT_TRUE(problems[2].contains("NoSuchKey"));

    problems.clear();
    // A settings file that does not exist is the normal case: it gives the defaults and no
    // problem.
    const EndpointSettings none = ReadEndpointsFile(tmp.filePath("missing.conf"), &problems);
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_EQ(none.MakerSiteRoot, DefaultEndpoints().MakerSiteRoot);
}

TEST(EndpointsTest, LoadsFromThePerUserConfigFolder) {
    QTemporaryDir tmp;
    // qgetenv gives a null array for a variable that is not set and an empty one for a variable
    // set to nothing. The last lines need this difference to restore the environment exactly.
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(tmp.path()));
    EXPECT_EQ(EndpointsFilePath(), tmp.path() + "/OrloCalculator/endpoints.conf");
    Write(tmp.path() + "/OrloCalculator/endpoints.conf", "MakerSiteRoot=https://127.0.0.1:9/site/\n");
    // An empty list means that no line was refused. The values are then in force for the whole
    // process, which is why ServerCheckUrl() without an argument uses the new root.
    EXPECT_TRUE(LoadEndpoints().isEmpty());
    EXPECT_EQ(Endpoints().MakerSiteRoot, QStringLiteral("https://127.0.0.1:9/site/"));
    EXPECT_EQ(ServerCheckUrl(), QStringLiteral("https://127.0.0.1:9/site/KorviWin/ServerCheck.txt"));
    // Without this, tests that run later in the same process would still see the address set here.
    SetEndpoints(DefaultEndpoints());
    if (old.isNull()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", old);
}

} // namespace
