#pragma once
// Helpers of the backup tests: ZIP archives written byte by byte (so that a test can give an
// entry any name, type and declared size), a snapshot of a folder tree, and small data folders.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <cstdint>
#include <vector>

namespace fixtures {

inline uint32_t Crc32(const QByteArray& data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : data) {
        crc ^= static_cast<uint8_t>(ch);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

struct RawEntry {
    QByteArray name;
    QByteArray data;
    uint8_t opsys = 0;       // 0 DOS, 3 Unix
    uint32_t unixMode = 0;   // with opsys 3: the file type and permissions (0120777 a link)
    int64_t declaredSize = -1; // the size the headers claim (-1: the data's own)
};

// A stored (uncompressed) ZIP archive of the entries, as a Windows or Unix tool would write it.
inline QByteArray MakeZip(const std::vector<RawEntry>& entries) {
    QByteArray out, central;
    auto u16 = [](QByteArray& b, uint32_t v) { b.append(char(v & 0xFF)); b.append(char((v >> 8) & 0xFF)); };
    auto u32 = [&](QByteArray& b, uint32_t v) { u16(b, v & 0xFFFF); u16(b, v >> 16); };
    const uint32_t dosTime = (12u << 11), dosDate = ((2024u - 1980u) << 9) | (3u << 5) | 5u;
    for (const RawEntry& e : entries) {
        const uint32_t offset = static_cast<uint32_t>(out.size());
        const uint32_t crc = Crc32(e.data);
        const uint32_t size = e.declaredSize >= 0 ? static_cast<uint32_t>(e.declaredSize) : static_cast<uint32_t>(e.data.size());
        u32(out, 0x04034b50); u16(out, 20); u16(out, 0); u16(out, 0); u16(out, dosTime); u16(out, dosDate);
        u32(out, crc); u32(out, size); u32(out, size); u16(out, e.name.size()); u16(out, 0);
        out += e.name;
        out += e.data;
        u32(central, 0x02014b50); u16(central, (uint32_t(e.opsys) << 8) | 20); u16(central, 20); u16(central, 0); u16(central, 0);
        u16(central, dosTime); u16(central, dosDate); u32(central, crc); u32(central, size); u32(central, size);
        u16(central, e.name.size()); u16(central, 0); u16(central, 0); u16(central, 0); u16(central, 0);
        u32(central, e.opsys == 3 ? (e.unixMode << 16) : (e.name.endsWith('/') ? 0x10u : 0x20u));
        u32(central, offset);
        central += e.name;
    }
    const uint32_t cdOffset = static_cast<uint32_t>(out.size());
    out += central;
    u32(out, 0x06054b50); u16(out, 0); u16(out, 0); u16(out, entries.size()); u16(out, entries.size());
    u32(out, central.size()); u32(out, cdOffset); u16(out, 0);
    return out;
}

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file (with its bytes) and folder (with "/" at its end) below folder, by relative path.
inline QMap<QString, QByteArray> Snapshot(const QString& folder) {
    QMap<QString, QByteArray> s;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(folder).relativeFilePath(path);
        if (it.fileInfo().isSymLink()) s.insert(rel + QStringLiteral(" ->"), it.fileInfo().symLinkTarget().toUtf8());
        else if (it.fileInfo().isDir()) s.insert(rel + QLatin1Char('/'), {});
        else s.insert(rel, ReadFile(path));
    }
    return s;
}

inline QByteArray Bytes(int size, uint32_t seed) {
    QByteArray b(size, Qt::Uninitialized);
    uint32_t x = seed * 2654435761u + 1;
    for (int i = 0; i < size; ++i) {
        x ^= x << 13; x ^= x >> 17; x ^= x << 5;
        b[i] = char(x & 0xFF);
    }
    return b;
}

inline const QString kTankA = QStringLiteral("5D2C1A9E-3B7F-4E21-9C0D-6A8B7E5F4C3D");
inline const QString kTankB = QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0-4711-0A1B2C3D-4E5F6A7B");

// A data folder as the program leaves it: the settings file, the list of tanks to delete, two
// tank folders with their files and pictures, an older picture store named after a tank, an
// empty folder, and an earlier backup archive.
inline void MakeDataFolder(const QString& d) {
    WriteFile(d + "/Korvi.ini", "settings line 1\r\nsettings line 2\r\n");
    WriteFile(d + "/TanksToDeleteNimbo.txt", "X\r\n");
    WriteFile(d + "/" + kTankA + "/MeasurementData.bin", Bytes(4968 * 3, 1));
    WriteFile(d + "/" + kTankA + "/TankInfo.txt", "Reef\r\n");
    WriteFile(d + "/" + kTankA + "/PIC1.jpg", Bytes(70000, 2));
    WriteFile(d + "/" + kTankA + "/PIC1_thumb.jpg", Bytes(3000, 3));
    WriteFile(d + "/" + kTankB + "/MyAppointments.Txt", "<|a|><|b|>\r\n");
    WriteFile(d + "/" + kTankB + "/AnimalContent.Txt", "Animal_0001.Txt\r\n");
    WriteFile(d + "/" + kTankB + "/Animal_0001.Txt", "Clownfish\r\n");
    WriteFile(QString::fromUtf8("%1/Becken Küche[Animals]/a.jpg").arg(d), Bytes(500, 4));
    QDir().mkpath(d + "/" + kTankB + "/empty");
    WriteFile(d + "/23-01-02_Korvi-Backup.KVzip", "an older backup");
}

} // namespace fixtures
