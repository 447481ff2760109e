#include "online/NimboAnimalSync.h"

#include <algorithm>

#include "core/AppState.h"
#include "i18n/TextTable.h"
#include "journal/Livestock.h"
#include "online/NimboHeldRecords.h"
#include "online/NimboJson.h"
#include "online/NimboMeasurements.h"
#include "online/NimboTransport.h"
#include "storage/TankFolder.h"

namespace {
constexpr int kRowAnimalListFull = 3850;

TNimboCredentials Credentials(const AppState& s) { return {s.Connection.Login.UserName, s.Connection.Login.Password}; }

bool Contains(const std::vector<TNimboDeletion>& list, const TNimboDeletion& d) {
    return std::find(list.begin(), list.end(), d) != list.end();
}
} // namespace

TNimboAnimalSync::TNimboAnimalSync(AppState& state, TNimboTransport& transport, TankSyncServices& services)
    : state_(state), transport_(transport), services_(services) {}

bool TNimboAnimalSync::ready() const { return state_.Connection.LoggedIn && state_.Connection.BasicDataAvailable; }

bool TNimboAnimalSync::NimboUpdate_Animal() {
    if (!ready()) return false;
    return ::NimboUpdate_Animal(transport_, Credentials(state_), Work, state_.Connection.Login.ID);
}

bool TNimboAnimalSync::NimboDeletionDue(TNimboRecordKind kind, const QString& ID) {
    if (!ready()) return true;
    // An identifier the deletion refuses without a request can never be sent.
    const TNimboEntity entity = kind == TNimboRecordKind::Animal    ? TNimboEntity::Animal
                                : kind == TNimboRecordKind::Journal ? TNimboEntity::Journal
                                                                    : TNimboEntity::Picture;
    if (transport_.NimboEntityError == QLatin1String(NimboEntity(entity).refusalText)) return false;
    // A picture's deletion asks the whole list itself after a refusal: what it left undone is due.
    if (entity == TNimboEntity::Picture) return true;
    // Only a refusal the service gave says anything about what it holds; a deletion that got no
    // answer did not reach it.
    if (!transport_.DeleteRefusedByService) return true;
    return NimboStillHolds(transport_, Credentials(state_), kind, ID);
}

int TNimboAnimalSync::Sychronize_Animals_2Nimbo(const QString& tankID) {
    if (!ready()) return 0;
    TNimboPassGuard guard;
    if (!guard.Entered()) return 0;
    // A pass with nothing to send leaves the errors of what ran before it (a merge's, the only
    // trace of a picture that could not be fetched) as they are.
    const QString errorsBefore = transport_.NimboErrors;
    transport_.NimboErrors.clear();
    bool tried = false;
    const QString folder = tankID.isEmpty() ? QString() : TankFolderPath(state_.DataFolder, tankID);
    const std::vector<TNimboDeletion> before = folder.isEmpty() ? std::vector<TNimboDeletion>{} : LoadPendingNimboDeletions(folder);
    const std::vector<TNimboDeletion> waiting =
        folder.isEmpty() ? std::vector<TNimboDeletion>{} : SendPendingNimboDeletions(state_, services_, folder);
    int count = 0;
    auto& list = state_.LocalAnimals;
    for (int i = 1; i <= list.count(); ++i) {
        TAnimalRec& a = list[i];
        if (a.NeedsNimboUpdate <= 0) continue;
        tried = true;
        if (a.LocallyDeletedAni) {
            // Deleted here: never uploaded. Its deletion waits in the pending list, or it is sent
            // now when it could not be kept there, or it reached the service before.
            const TNimboDeletion own{TNimboDeletion::Animal, a.ID};
            bool sent = true;
            if (Contains(before, own)) {
                a.NeedsNimboUpdate = Contains(waiting, own) ? 2 : 0;
            } else if (a.NeedsNimboUpdate == 2) {
                DeleteAnimalDataAndPics(state_, services_, i);
            } else {
                a.NeedsNimboUpdate = 0;
                sent = false;
            }
            if (sent && a.NeedsNimboUpdate == 0) ++count;
            continue;
        }
        LocalAnimal2NimboAnimal(a, Work);
        if (Work.TankID.isEmpty()) continue;
        if (!NimboUpdate_Animal()) {
            transport_.NimboErrors += transport_.NimboEntityError;
            continue;
        }
        a.NeedsNimboUpdate = 0;
        a.LocDataHasChanged = true;
        if (transport_.NimboReplyDateValid) a.lastChanged = transport_.NimboReplyDate;
        ++count;
    }
    if (!tried && transport_.NimboErrors.isEmpty()) transport_.NimboErrors = errorsBefore;
    return count;
}

void TNimboAnimalSync::removeDeleted(const QString& id, TDateTime serviceStamp) {
    auto& list = state_.LocalAnimals;
    for (int i = 1; i <= list.count(); ++i) {
        TAnimalRec& a = list[i];
        if (id.isEmpty() || a.ID != id || a.LocallyDeletedAni || !TombstoneRemoves(a.lastChanged, serviceStamp, a.NeedsNimboUpdate > 0)) continue;
        DeleteAnimalDataAndPics(state_, services_, i);
    }
}

int TNimboAnimalSync::AddAllMatching_Nimbo_Animals(const QString& tankID) {
    if (!state_.Connection.LoggedIn) return 0;
    TNimboPassGuard guard;
    if (!guard.Entered()) return 0;
    const int TI = state_.CurrentTankIndex;
    if (TI < 0 || TI >= MaxTanks) return 0;
    TNimboStamps& stamps = state_.NimboStamps[static_cast<size_t>(TI)];
    LastListing = TListing::Failed;
    // The tank's animals, taken in while the listing arrives and merged once it is read whole (a
    // merge may delete files and ask the service).
    std::vector<TNimboAnimal> listed;
    TNimboMembers members;
    const QByteArray tank = tankID.toUtf8();
    const auto read = transport_.ReadChanges(TNimboEntity::Animal, Credentials(state_), stamps.Animals, [&](QByteArrayView object, qsizetype) {
        TNimboAnimal a;
        if (ListedObjectMayName(object, tank) && JSON2NimboAnimal(a, object, members) && a.TankID == tankID) listed.push_back(std::move(a));
    });
    if (!read.read) return 0;
    LastListing = TListing::Read;
    stamps.Animals = read.date;
    // An animal whose deletion waits is not taken back, also when it is no longer listed here.
    QStringList waiting;
    if (const QString folder = TankFolderPath(state_.DataFolder, tankID); !folder.isEmpty())
        for (const TNimboDeletion& d : LoadPendingNimboDeletions(folder))
            if (d.kind == TNimboDeletion::Animal) waiting << d.id;
    int merged = 0;
    bool toldFull = false;
    for (TNimboAnimal& a : listed) {
        Work = std::move(a);
        if (Work.deleted) {
            removeDeleted(Work.ID, Work.lastChanged);
            continue;
        }
        if (waiting.contains(Work.ID)) continue;
        const int r = NimboAnimal2LocalAnimals(state_, Work);
        if (r == NimboMerge::ListFull && !toldFull && Notify) Notify(UiText(kRowAnimalListFull));
        toldFull = toldFull || r == NimboMerge::ListFull;
        if (r >= 0) ++merged;
    }
    return merged;
}
