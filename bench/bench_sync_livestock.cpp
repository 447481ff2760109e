// The animals of a tank and their pictures against the loopback fake of the service: 200 animals
// with 5 pictures each go up from one installation, and a second installation takes them in (the
// records, the pictures and their thumbnails). Each case reports its time (ms) next to the floor
// (floor_ms) of the same requests with the same bytes; requests and reply_MB tell what went over
// the wire. The download is replayed by curl as well (curl_ms, x_curl), and its figures are the
// medians of three rounds. The pictures are photos of 1600 x 1200 as a camera's are after the
// import (detail everywhere, about 500 KB each). BM_PictureCheck times the check of one
// downloaded picture.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include "Installation.h"
#include "SyncBench.h"
#include "core/Identifiers.h"
#include "journal/Livestock.h"
#include "storage/AnimalFiles.h"
#include "tables/BuiltInTables.h"

namespace {

using namespace syncbench;

constexpr int kAnimals = 200, kPicturesEach = 5;
// The download's rounds: the machine's load changes from one second to the next.
constexpr int kDownRounds = 3;
const QSize kPictureSize(1600, 1200);

// The bytes of a photo: gradients with fine noise over the whole picture, stored at the import's
// quality.
const QByteArray& PhotoBytes() {
    static const QByteArray bytes = [] {
        QImage img(kPictureSize, QImage::Format_RGB888);
        quint32 x = 2463534242u;
        for (int y = 0; y < img.height(); ++y) {
            uchar* line = img.scanLine(y);
            for (int i = 0; i < img.width(); ++i) {
                x ^= x << 13; x ^= x >> 17; x ^= x << 5;
                line[3 * i] = uchar(i * 255 / img.width() + (x & 31));
                line[3 * i + 1] = uchar(y * 255 / img.height() + ((x >> 8) & 31));
                line[3 * i + 2] = uchar(128 + ((x >> 16) & 63));
            }
        }
        QByteArray b;
        QBuffer buffer(&b);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpg");
        writer.setQuality(kImportedQuality);
        writer.write(img);
        return b;
    }();
    return bytes;
}

// An installation holding the animals, each with its pictures, all waiting for their upload.
void AddLivestock(Installation& in) {
    const TDateTime now = NowUtc();
    for (int i = 0; i < kAnimals; ++i) {
        TAnimalRec& a = in.addAnimal(CreateGuid(true), QStringLiteral("Doktorfisch %1").arg(i + 1));
        a.NeedsNimboUpdate = 1;
        a.LocDataHasChanged = true;
        for (int k = 0; k < kPicturesEach; ++k) {
            in.addAnimalPic(a, kPictureSize, QStringLiteral("Bild %1").arg(k + 1), now);
            QFile f(in.file(a.PicID[static_cast<size_t>(a.NrOfPics)]));
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(PhotoBytes()) != PhotoBytes().size()) return;
        }
    }
}

void BM_AnimalsWithPicturesUp(benchmark::State& state) {
    for (auto _ : state) {
        Service service;
        if (!service.ok) return state.SkipWithError("the fake did not start");
        Installation a(service.fake);
        a.logIn();
        AddLivestock(a);
        Measure(state, service, [&] { SaveAnimalsAndSynchronizeWithNimbo(a.state, *a.account); }, false);
        if (!service.fake.Records(kUser, "pictures/").size()) state.SkipWithError("nothing went up");
    }
}

void BM_AnimalsWithPicturesDown(benchmark::State& state) {
    for (auto _ : state) {
        Service service;
        if (!service.ok) return state.SkipWithError("the fake did not start");
        {
            Installation a(service.fake);
            a.logIn();
            AddLivestock(a);
            SaveAnimalsAndSynchronizeWithNimbo(a.state, *a.account);
        }
        // Each round a fresh installation takes everything in, in turns with its floors.
        std::vector<Timed> rounds;
        for (int round = 0; round < kDownRounds; ++round) {
            Installation b(service.fake);
            b.logIn();
            rounds.push_back(TimeStep(service, [&] {
                b.account->LoadAllJournalsFromNimbo(b.state, kTank);
                LoadAndMergeAnimals(b.state, *b.account);
            }, false, true));
            int pictures = 0;
            for (const TAnimalRec& x : b.state.LocalAnimals) pictures += x.NrOfPics;
            if (b.state.LocalAnimals.count() != kAnimals || pictures != kAnimals * kPicturesEach)
                return state.SkipWithError("not everything arrived");
        }
        Report(state, rounds);
        state.counters["picture_KB"] = double(PhotoBytes().size()) / 1024.0;
    }
}

// What a downloaded picture's check costs: the walk of its structure, beside the decode at an
// eighth of its size that the check was before.
void BM_PictureCheck(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("photo.jpg"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(PhotoBytes()) != PhotoBytes().size()) return state.SkipWithError("no photo");
    f.close();
    for (auto _ : state) {
        if (state.range(0) == 0) {
            benchmark::DoNotOptimize(IsCompletePicture(file));
        } else {
            QImageReader reader(file);
            reader.setScaledSize(kPictureSize / 8);
            benchmark::DoNotOptimize(reader.read());
        }
    }
    state.SetLabel(state.range(0) == 0 ? "structure walk" : "decode at 1/8");
}

} // namespace

BENCHMARK(BM_PictureCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimalsWithPicturesUp)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnimalsWithPicturesDown)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
