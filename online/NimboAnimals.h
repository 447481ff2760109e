#pragma once
// The animal records on the sync service.
#include <QString>

class TNimboTransport;
struct TNimboCredentials;

// Deletes the animal on the service: POST {"animalID": ID} to "animals/delete.json". Refused
// without a request while not logged in or without the basic data, and for an identifier shorter
// than 10 characters ("Incorrect animal-ID Format" in NimboEntityError). True when the reply is
// "OK" for that identifier; otherwise the transport's error texts ("Exception deleting an
// Nimbo-animal: ", "Error responded deleting an Nimbo-animal: ").
bool Delete_Nimbo_Animal(TNimboTransport& transport, const TNimboCredentials& login, const QString& ID);
