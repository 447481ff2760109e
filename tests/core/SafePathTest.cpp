/*
 * Checks which names and relative paths may be joined to a base folder. An accepted one comes back
 * as the joined path, a refused one as an empty string. Links are judged by where they lead, on
 * real folders.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/SafePath.h"

TEST(SafePath, PlainNames) {
    // Three dots are an ordinary name, unlike one or two. The backslash is refused on every
    // platform, and the zero character is added as a QChar because it would end a literal.
    const struct { QString name; bool ok; } cases[] = {
        {QStringLiteral("ABC-123"), true}, {QStringLiteral("TankInfo.txt"), true}, {QStringLiteral("..."), true},
        {QString(), false}, {QStringLiteral("."), false}, {QStringLiteral(".."), false}, {QStringLiteral("a/b"), false},
        {QStringLiteral("/etc"), false}, {QStringLiteral("a\\b"), false}, {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsPlainName(c.name), c.ok) << c.name.toStdString();
}

TEST(SafePath, ChildPathsStayInsideTheFolder) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // The temporary folder may itself lie behind a link, so its resolved path is used for the text
    // comparisons.
    const QString base = QDir(tmp.path()).canonicalPath();
    EXPECT_EQ(SafeChildPath(base, QStringLiteral("tank")), base + QStringLiteral("/tank"));
    EXPECT_EQ(SafeChildPath(base, QStringLiteral("..")), QString());
    EXPECT_EQ(SafeChildPath(base, QStringLiteral("../x")), QString());
    EXPECT_EQ(SafeChildPath(base, QStringLiteral("/etc/passwd")), QString());
    EXPECT_EQ(SafeChildPath(QString(), QStringLiteral("tank")), QString());
    EXPECT_EQ(SafeRelativePath(base, QStringLiteral("tank/pic.jpg")), base + QStringLiteral("/tank/pic.jpg"));
    // Empty parts are refused as well as dots, hence the doubled and the trailing slash.
    for (const char* bad : {"tank/../../x", "/abs", "a//b", "a/./b", "", "tank/"})
        EXPECT_EQ(SafeRelativePath(base, QString::fromUtf8(bad)), QString()) << bad;
}

TEST(SafePath, SymbolicLinksOutOfTheFolderAreRefused) {
    QTemporaryDir tmp, outside;
    ASSERT_TRUE(tmp.isValid() && outside.isValid());
    const QString base = QDir(tmp.path()).canonicalPath();
    ASSERT_TRUE(QFile::link(outside.path(), base + QStringLiteral("/escape")));
    EXPECT_EQ(SafeChildPath(base, QStringLiteral("escape")), QString());
    // new.jpg does not exist, so the refusal has to come from the linked folder above it.
    EXPECT_EQ(SafeRelativePath(base, QStringLiteral("escape/new.jpg")), QString());
    ASSERT_TRUE(QDir(base).mkdir(QStringLiteral("inside")));
    ASSERT_TRUE(QFile::link(base + QStringLiteral("/inside"), base + QStringLiteral("/alias")));
    // A link that stays inside is allowed, and the result keeps the link's name instead of the
    // resolved "inside".
    EXPECT_EQ(SafeRelativePath(base, QStringLiteral("alias/new.jpg")), base + QStringLiteral("/alias/new.jpg"));
}
