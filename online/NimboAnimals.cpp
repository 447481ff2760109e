#include "online/NimboAnimals.h"

#include "online/NimboTransport.h"

bool Delete_Nimbo_Animal(TNimboTransport& transport, const TNimboCredentials& login, const QString& ID) {
    return transport.Delete(TNimboEntity::Animal, login, ID);
}
