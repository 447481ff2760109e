#pragma once
// One animal or group of animals of the current tank, with up to 50 pictures held in parallel
// arrays indexed 1..50 (index 0 unused); NrOfPics says how many are in use.
#include <QString>
#include <array>

#include "core/DateTime.h"

constexpr int MaxAnimals = 1000;
constexpr int MaxAnimalPics = 50;

struct TAnimalRec {
    template <class T>
    using PicArray = std::array<T, MaxAnimalPics + 1>;

    QString ID;
    QString TankID;
    QString UserID;
    QString typeid_;                  // "typeid" is a C++ keyword
    TDateTime created = 0;
    TDateTime lastChanged = 0;
    int NeedsNimboUpdate = 0;         // waits for upload (stored as a mark in the date line)
    bool LocDataHasChanged = false;   // changed since last written (not stored)
    bool Deleted = false;
    bool LocallyDeletedAni = false;
    QString name;
    QString note;
    QString ExternalLink;
    QString PurchasedFrom;
    int Genus = 0;
    int Status = 0;
    int NrOfAnimals = 0;
    TDateTime BuyingDate = 0;
    TDateTime DyingDate = 0;
    double Price = 0;
    int NrOfPics = 0;
    PicArray<bool> PicDeleted{};
    PicArray<bool> PicFileToBeUploaded{};
    PicArray<int> PicNeedsNimboUpdate{}; // stored as a mark in the picture line
    PicArray<QString> PicID;
    PicArray<QString> PicThumbID;
    PicArray<QString> PicJournalID;
    PicArray<QString> PicUserID;
    PicArray<QString> PicNote;
    PicArray<TDateTime> PicFileDate{};
    PicArray<TDateTime> PicFileLastChanged{};
    PicArray<TDateTime> PicFileCreated{};
    PicArray<int> PicLikeCount{};

    bool operator==(const TAnimalRec&) const = default;
};
