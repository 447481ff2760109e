// Every picture a built-in row names exists in the resources and loads.
#include <QImage>
#include <QSize>
#include <QString>
#include <gtest/gtest.h>

#include "tables/NoPoXRecipes.h"
#include "tables/SaltTable.h"

// The pictures are compiled into a static library: their registration must be pulled in by name,
// from outside any namespace.
static void initTablePictures() { Q_INIT_RESOURCE(tables); }

namespace {

bool loads(const QString& name) {
    const QImage image(QStringLiteral(":/tables/") + name);
    return !image.isNull() && image.width() > 93 && image.height() > 39;
}

TEST(TablePictures, EveryRowHasItsPicture) {
    initTablePictures();
    for (int r = 0; r < kBuiltInSaltCount; ++r) {
        const QString name = QStringLiteral("SaltPic%1").arg(r, 3, 10, QLatin1Char('0'));
        EXPECT_TRUE(loads(name)) << name.toStdString();
    }
    EXPECT_TRUE(loads(QStringLiteral("SaltPicOwn")));
    for (int r = 1; r <= kNoPoXRecipeCount; ++r) {
        const QString name = QStringLiteral("NPX_Recipe_%1").arg(r, 2, 10, QLatin1Char('0'));
        EXPECT_TRUE(loads(name)) << name.toStdString();
    }
    for (int r = 0; r < 141; ++r) {
        const QString name = QStringLiteral("CAM_Recipe_%1").arg(r, 3, 10, QLatin1Char('0'));
        EXPECT_TRUE(loads(name)) << name.toStdString();
        EXPECT_EQ(QImage(QStringLiteral(":/tables/") + name).size(), QSize(256, 107)) << name.toStdString();
    }
    EXPECT_FALSE(loads(QStringLiteral("CAM_Recipe_141")));
    EXPECT_FALSE(loads(QStringLiteral("SaltPic103"))) << "no picture beyond the built-in rows";
}

} // namespace
