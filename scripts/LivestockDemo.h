/*
 * Fills the first tank of the application state with made-up animals and documentation pictures,
 * and writes a drawn JPEG for each picture into the tank's folder. FillDemoLivestock sets up tank
 * and folder first, then builds the records, calling DemoPicture for each image. Records and files
 * are tied together by the picture identifier, from which the file name is derived.
 */
#pragma once
// Made-up livestock with drawn pictures and a few documentation pictures, for the screenshot tool.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>

#include "core/AppState.h"
#include "core/DateTime.h"
#include "core/Identifiers.h"
#include "storage/TankFolder.h"

inline QImage DemoPicture(QSize size, QColor a, QColor b, const QString& label) {
    // A new QImage has undefined pixels; the gradient below covers the whole area.
    QImage image(size, QImage::Format_RGB888);
    QPainter p(&image);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    p.fillRect(image.rect(), g);
    p.setPen(Qt::white);
    QFont f = p.font();
    // The label scales with the picture: 75 pixels at a height of 600, 100 at 800.
    f.setPixelSize(size.height() / 8);
    p.setFont(f);
    p.drawText(image.rect(), Qt::AlignCenter, label);
    return image;
}

inline void FillDemoLivestock(AppState& s, const QString& dataFolder) {
    s.DataFolder = dataFolder;
    if (s.TankCount < 1) s.TankCount = 1;
    s.CurrentTankIndex = s.SelectedTankIndex = 0;
    TTAnkRec& t = s.TankList[0];
    // A tank prepared earlier keeps its name and identifier; only empty ones are filled in.
    if (t.name.isEmpty()) t.name = QStringLiteral("Reef");
    if (t.TankID.isEmpty()) t.TankID = QStringLiteral("DEMO-TANK-0001");
    s.ListsTankID = t.TankID;
    // Has to exist before the first picture is saved, because QImage::save creates no folders.
    QDir().mkpath(TankFolderPath(dataFolder, t.TankID));
    // The texts hold umlauts and are read as UTF-8 when the records are filled.
    struct Demo {
        const char* name;
        int genus, status, count;
        TDateTime bought;
        double price;
        const char* from;
        const char* note;
        int pictures;
    } demo[] = {
        {"Amphiprion ocellaris", 0, 0, 2, EncodeDateTime(2023, 3, 4), 34.9, "Korallenzucht Nord", "Pair, hosts the anemone", 2},
        {"Acropora millepora", 1, 0, 1, EncodeDateTime(2023, 5, 20), 45, "Frag swap", "", 3},
        {"Entacmaea quadricolor", 2, 0, 1, EncodeDateTime(2023, 6, 1), 59, "Aquaristik Süd", "Bubble tip, green", 1},
        {"Lysmata amboinensis", 3, 1, 1, EncodeDateTime(2023, 8, 12), 24.5, "Shop", "", 0},
        {"Zoanthus sp.", 1, 2, 5, EncodeDateTime(2024, 1, 9), 12, "Club meeting", "Given to a friend", 1},
        {"Paracanthurus hepatus", 0, 0, 1, EncodeDateTime(2024, 4, 2), 89, "Korallenzucht Nord", "Quarantined 4 weeks", 1},
        // Long one-word names and a long note, as the grid must show them.
        {"Segelflossendoktorfisch", 0, 0, 1, EncodeDateTime(2024, 6, 15), 129, "Meerwasseraquaristikfachhandel",
         "Kam nach vier Wochen Quarantäne ins Becken und frisst seitdem gefrorenes Futter, Nori und Granulat ohne Zögern. "
         "Anfangs scheu, schwimmt er inzwischen offen vor der Scheibe und verträgt sich mit den Clownfischen. Im August "
         "zeigte er weiße Punkte; nach einer Woche mit besserer Wasserqualität und Knoblauchfutter waren sie verschwunden. "
         "Wasserwerte seitdem stabil, Nitrat um 5 mg/l, Phosphat um 0,05 mg/l. Regelmäßig beobachten, ob er an den "
         "Korallen zupft, und beim nächsten Wasserwechsel das Algenwachstum auf der Rückwand prüfen.",
         1},
    };
    const QColor colours[] = {QColor(240, 120, 30), QColor(60, 160, 90), QColor(30, 110, 200), QColor(200, 60, 120)};
    s.LocalAnimals.clear();
    // Counts pictures across all animals, so colours continue from one to the next: the first
    // animal takes colours 0 and 1, the second 2, 3 and 0.
    int c = 0;
    for (const Demo& d : demo) {
        TAnimalRec a;
        a.ID = CreateGuid(true);
        a.typeid_ = CreateGuid(false);
        a.TankID = t.TankID;
        a.name = QString::fromUtf8(d.name);
        a.Genus = d.genus;
        a.Status = d.status;
        a.NrOfAnimals = d.count;
        a.BuyingDate = d.bought;
        // Set whatever the status is: bought on 4 March 2023 gives 20 September 2023.
        a.DyingDate = d.bought + 200;
        a.Price = d.price;
        a.PurchasedFrom = QString::fromUtf8(d.from);
        a.note = QString::fromUtf8(d.note);
        // Picture places count from 1, and k also dates each picture k days after the purchase.
        for (int k = 1; k <= d.pictures; ++k) {
            a.PicID[k] = CreateGuid(true);
            a.PicNote[k] = a.name;
            a.PicFileDate[k] = d.bought + k;
            DemoPicture(QSize(800, 600), colours[c++ % 4], QColor(10, 30, 60), a.name).save(PicID2Filename(dataFolder, t.TankID, a.PicID[k]), "JPEG", 80);
        }
        // Matches the last place filled above; 0 means that no place was filled.
        a.NrOfPics = d.pictures;
        s.LocalAnimals.append(a);
    }
    s.LocalDocuPics.clear();
    // k also serves as month and colour index: the pictures date from the first of January,
    // February and March 2024.
    for (int k = 1; k <= 3; ++k) {
        TDocuPicRec p;
        p.ID = CreateGuid(true);
        p.note = QStringLiteral("Tank view %1").arg(k);
        p.date = EncodeDateTime(2024, k, 1);
        DemoPicture(QSize(1200, 800), QColor(20, 90, 160), colours[k % 4], p.note).save(PicID2Filename(dataFolder, t.TankID, p.ID), "JPEG", 80);
        s.LocalDocuPics.append(p);
    }
}
